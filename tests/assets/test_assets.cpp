// The generated program folder: card pictures, sounds, rules texts, icon and
// desktop entry, checked as the game and the desktop will read them.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>
#include <QStringDecoder>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "core/bitmap_file.h"
#include "core/cards.h"

namespace {

using zolvena::TCardCode;

// File names are appended to this directly, so the folder must end with a slash.
const std::string kAppPath = ZOLVENA_TEST_APP_DIR;

// A file that cannot be opened gives an empty vector and no error, so callers check the size or
// emptiness before they read fields.
std::vector<std::uint8_t> Bytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Reads a little-endian number of up to four bytes, starting from its highest byte: the bytes 28
// 00 in hex give 0x28, or 40. An offset past the end throws from at(), which fails the test
// instead of reading stray memory.
std::uint32_t Le(const std::vector<std::uint8_t>& bytes, std::size_t at, int width) {
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i) value = (value << 8) | bytes.at(at + static_cast<std::size_t>(i));
    return value;
}

std::string Text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// --- card pictures -------------------------------------------------------

struct Picture {
    std::string name;
    std::string path;
};

// The deck counts its slots from 1, so slot 0 is left out. The back comes last under the name
// "back", which the corner test uses to skip it; together they make 53 pictures.
std::vector<Picture> AllPictures() {
    zolvena::TBaseDeck deck{};
    zolvena::FillBaseDeck(deck);
    std::vector<Picture> pictures;
    for (int slot = 1; slot <= 52; ++slot)
        pictures.push_back({std::to_string(deck[slot]), zolvena::CardPicturePath(kAppPath, deck[slot])});
    pictures.push_back({"back", zolvena::CardBackPath(kAppPath)});
    return pictures;
}

// The image is null when the file is missing or cannot be read. Callers check for null, or compare
// the size, before they touch a pixel.
QImage Load(const std::string& path) { return QImage(QString::fromStdString(path), "BMP"); }

// Ink that reads as red on the table, not the gold or the pale washes.
bool IsRedInk(QRgb pixel) { return qRed(pixel) > 150 && qGreen(pixel) < 90 && qBlue(pixel) < 90; }
// All three channels must be low, while red ink needs its red channel above 150, so no pixel
// counts as both.
bool IsDarkInk(QRgb pixel) { return qRed(pixel) < 70 && qGreen(pixel) < 70 && qBlue(pixel) < 70; }

// pixel() returns a QRgb whatever the image's own format, so the image needs no conversion first.
int Count(const QImage& image, bool (*test)(QRgb)) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) count += test(image.pixel(x, y)) ? 1 : 0;
    return count;
}

// A 24-bit uncompressed Windows bitmap of this size, as Qt reads it too.
void ExpectBitmap(const std::string& path, int width, int height) {
    // The assertions in this helper end only the helper, so a caller's loop goes on to the next
    // picture. The trace puts the path into each failure message.
    SCOPED_TRACE(path);
    const std::vector<std::uint8_t> bytes = Bytes(path);
    // 54 bytes are the 14 of the file header and the 40 of the information header, so every header
    // field read below lies inside the file.
    ASSERT_GE(bytes.size(), 54u) << "missing or truncated";
    EXPECT_EQ(Text({bytes.begin(), bytes.begin() + 2}), "BM");
    EXPECT_EQ(Le(bytes, 2, 4), bytes.size()) << "file size in the header";
    EXPECT_EQ(Le(bytes, 14, 4), 40u) << "Windows information header";
    EXPECT_EQ(Le(bytes, 18, 4), static_cast<std::uint32_t>(width)) << "width";
    // A bitmap stored top-down has a negative height. Read as unsigned it becomes a huge number,
    // so this comparison rejects it as well as a wrong size.
    EXPECT_EQ(Le(bytes, 22, 4), static_cast<std::uint32_t>(height)) << "height, bottom-up";
    EXPECT_EQ(Le(bytes, 28, 2), 24u) << "bits per pixel";
    EXPECT_EQ(Le(bytes, 30, 4), 0u) << "uncompressed";
    // The program's own check runs on the same bytes, so a picture that Qt would accept but the
    // game would not still fails.
    EXPECT_TRUE(zolvena::IsWholeBitmap({reinterpret_cast<const char*>(bytes.data()), bytes.size()}))
        << "the table would refuse it";

    const QImage image = Load(path);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), width);
    EXPECT_EQ(image.height(), height);
}

TEST(CardPictures, EachIsAWindowsBitmapOfTheTableSize) {
    for (const Picture& picture : AllPictures()) ExpectBitmap(picture.path, 80, 123);
}

// The finer sizes are 160 x 246 and 240 x 369, and all 53 pictures need both.
TEST(CardPictures, EachHasFinerCopiesAtTwiceAndThriceTheSize) {
    for (const Picture& picture : AllPictures())
        for (const int scale : {2, 3})
            ExpectBitmap(zolvena::FinerPicturePath(picture.path, scale), 80 * scale, 123 * scale);
}

// Each block of scale x scale pixels averaged into one.
QImage Shrunk(const QImage& image, int scale) {
    // The division drops any pixels left over at the right and bottom edges. The caller has
    // already checked that the image is an exact multiple of the table size, so none are lost.
    QImage out(image.width() / scale, image.height() / scale, QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y) {
        for (int x = 0; x < out.width(); ++x) {
            int red = 0, green = 0, blue = 0;
            for (int dy = 0; dy < scale; ++dy) {
                for (int dx = 0; dx < scale; ++dx) {
                    const QRgb pixel = image.pixel(x * scale + dx, y * scale + dy);
                    red += qRed(pixel);
                    green += qGreen(pixel);
                    blue += qBlue(pixel);
                }
            }
            const int n = scale * scale;
            // Integer division loses less than one level in a channel, far below the difference of
            // 64 that the comparison counts.
            out.setPixel(x, y, qRgb(red / n, green / n, blue / n));
        }
    }
    return out;
}

// A finer copy is the same drawing, only sharper: shrunk back to the table
// size it differs from the plain picture in a few edge pixels at most, far
// fewer than two neighbouring cards (the two and the three of a suit) do.
TEST(CardPictures, FinerCopiesAreTheSameDrawing) {
    for (const Picture& picture : AllPictures()) {
        // Both images are brought to one format, so they are compared by colour and not by the way
        // they are stored.
        const QImage plain = Load(picture.path).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(plain.size(), QSize(80, 123)) << picture.path;
        for (const int scale : {2, 3}) {
            const std::string finerPath = zolvena::FinerPicturePath(picture.path, scale);
            SCOPED_TRACE(finerPath);
            const QImage finer = Load(finerPath).convertToFormat(QImage::Format_RGB32);
            // This size check keeps Shrunk exact and makes its result as large as the plain
            // picture, so the loops below stay inside both images.
            ASSERT_EQ(finer.size(), plain.size() * scale);
            const QImage shrunk = Shrunk(finer, scale);
            int differing = 0;
            for (int y = 0; y < plain.height(); ++y) {
                for (int x = 0; x < plain.width(); ++x) {
                    const QRgb a = plain.pixel(x, y);
                    const QRgb b = shrunk.pixel(x, y);
                    // A pixel is judged by its worst channel, so a clear change in one colour is
                    // not averaged away by the other two.
                    const int most = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                               std::abs(qBlue(a) - qBlue(b))});
                    differing += most > 64 ? 1 : 0;
                }
            }
            // The integer limit is 9840 / 100 = 98, so at most 97 pixels may differ.
            EXPECT_LT(differing, 80 * 123 / 100) << "pixels that differ clearly from the plain picture";
        }
    }
}

// The pixels themselves are the map key, so two files with different headers but the same drawing
// still count as duplicates.
TEST(CardPictures, AllFiftyThreeDiffer) {
    std::map<QByteArray, std::string> seen;
    for (const Picture& picture : AllPictures()) {
        const QImage image = Load(picture.path).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(image.isNull()) << picture.path;
        // With four bytes to a pixel the rows have no padding, so equal pictures give equal bytes.
        // The array makes its own copy, so the key outlives the image.
        const QByteArray pixels(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
        // When the key is already there, emplace adds nothing and returns the earlier entry, whose
        // name goes into the message.
        const auto [where, fresh] = seen.emplace(pixels, picture.name);
        EXPECT_TRUE(fresh) << picture.name << " looks exactly like " << where->second;
    }
}

// Suits 2 and 3 are drawn red (diamonds, hearts), 1 and 4 black (clubs,
// spades); the rules never look at colours, only the pictures do.
TEST(CardPictures, RedSuitsAreRedAndBlackSuitsHaveNoRed) {
    zolvena::TBaseDeck deck{};
    zolvena::FillBaseDeck(deck);
    for (int slot = 1; slot <= 52; ++slot) {
        const TCardCode code = deck[slot];
        SCOPED_TRACE(std::to_string(code));
        const QImage image = Load(zolvena::CardPicturePath(kAppPath, code));
        ASSERT_FALSE(image.isNull());
        const bool red = zolvena::CardSuit(code) == 2 || zolvena::CardSuit(code) == 3;
        if (red) {
            EXPECT_GT(Count(image, IsRedInk), 100);
        } else {
            // The limit for a black suit is zero: one red pixel anywhere on the card fails it. The
            // dark ink check then makes sure that the card is not simply blank.
            EXPECT_EQ(Count(image, IsRedInk), 0);
            EXPECT_GT(Count(image, IsDarkInk), 100);
        }
    }
}

// The rank index stands in the top left corner and, turned, in the bottom
// right one, so a card reads the same either way up.
TEST(CardPictures, CornerIndicesMirrorEachOther) {
    for (const Picture& picture : AllPictures()) {
        if (picture.name == "back") continue;
        SCOPED_TRACE(picture.name);
        const QImage image = Load(picture.path).convertToFormat(QImage::Format_RGB32);
        const QImage corner = image.copy(0, 0, 16, 32);
        // The rectangle starts at x = 64, y = 91. Mirroring it both ways is a half turn, so the
        // card's last pixel (79, 122) is compared with its first (0, 0).
        const QImage opposite = image.copy(80 - 16, 123 - 32, 16, 32).mirrored(true, true);
        int inked = 0;
        int differing = 0;
        for (int y = 0; y < corner.height(); ++y) {
            for (int x = 0; x < corner.width(); ++x) {
                const QRgb a = corner.pixel(x, y);
                const QRgb b = opposite.pixel(x, y);
                // Two empty corners would match perfectly, so ink in the top left corner is
                // counted as well, and the test asks for more than 20 such pixels.
                inked += qGray(a) < 160 ? 1 : 0;
                differing += std::abs(qGray(a) - qGray(b)) > 96 ? 1 : 0;
            }
        }
        EXPECT_GT(inked, 20) << "no index in the corner";
        // Each corner has 16 x 32 = 512 pixels, and at most five may differ clearly.
        EXPECT_LT(differing, 6);
    }
}

// --- sounds --------------------------------------------------------------

struct Wave {
    std::uint16_t format = 0, channels = 0, bits = 0, blockAlign = 0;
    std::uint32_t rate = 0;
    std::vector<std::int16_t> samples;
};

// Walks the chunks the way a player does; fails the test on a malformed file.
void ReadWave(const std::string& path, Wave& wave) {
    const std::vector<std::uint8_t> bytes = Bytes(path);
    // 44 bytes hold the 12 of the RIFF header, a format chunk of 8 + 16 and the 8 that head the
    // data chunk.
    ASSERT_GE(bytes.size(), 44u) << "missing or truncated";
    ASSERT_EQ(Text({bytes.begin(), bytes.begin() + 4}), "RIFF");
    // The RIFF size leaves out its own tag and size field, the first eight bytes.
    ASSERT_EQ(Le(bytes, 4, 4), bytes.size() - 8) << "RIFF size";
    ASSERT_EQ(Text({bytes.begin() + 8, bytes.begin() + 12}), "WAVE");
    bool haveFormat = false;
    bool haveData = false;
    // "at" stands on a chunk's header and moves only at the end of the body. Chunks other than the
    // format and the data are stepped over.
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = Text({bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at) + 4});
        const std::uint32_t size = Le(bytes, at + 4, 4);
        // Checked before the contents are read, so a false size stops the walk here instead of
        // sending it past the end.
        ASSERT_LE(at + 8 + size, bytes.size()) << "chunk " << id << " runs past the end";
        if (id == "fmt ") {
            ASSERT_GE(size, 16u);
            // The fields lie after the eight bytes of the chunk header. The byte rate at offset 16
            // is not read.
            wave.format = static_cast<std::uint16_t>(Le(bytes, at + 8, 2));
            wave.channels = static_cast<std::uint16_t>(Le(bytes, at + 10, 2));
            wave.rate = Le(bytes, at + 12, 4);
            wave.blockAlign = static_cast<std::uint16_t>(Le(bytes, at + 20, 2));
            wave.bits = static_cast<std::uint16_t>(Le(bytes, at + 22, 2));
            haveFormat = true;
        } else if (id == "data") {
            ASSERT_TRUE(haveFormat) << "data before fmt";
            // Samples are taken as 16-bit here, before the test has looked at the bit depth. The
            // bytes FF FF become -1, and an odd byte at the end is ignored.
            for (std::size_t i = 0; i + 1 < size; i += 2)
                wave.samples.push_back(static_cast<std::int16_t>(Le(bytes, at + 8 + i, 2)));
            haveData = true;
        }
        // Chunks start on even offsets, and the padding byte is not part of the size: a chunk of 5
        // bytes takes 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    ASSERT_TRUE(haveFormat && haveData);
}

class Sound : public ::testing::TestWithParam<const char*> {};

TEST_P(Sound, IsShortCleanMonoPcm) {
    Wave wave;
    // An assertion that fails inside ReadWave ends only ReadWave. This wrapper ends the test too,
    // so a half-filled wave is not judged.
    ASSERT_NO_FATAL_FAILURE(ReadWave(kAppPath + GetParam(), wave));
    EXPECT_EQ(wave.format, 1) << "PCM";
    EXPECT_EQ(wave.channels, 1);
    EXPECT_EQ(wave.rate, 44100u);
    EXPECT_EQ(wave.bits, 16);
    EXPECT_EQ(wave.blockAlign, 2);

    // With one channel a sample is a whole frame, so the limits below mean 8820 to 88200 samples.
    const double seconds = static_cast<double>(wave.samples.size()) / 44100.0;
    EXPECT_GE(seconds, 0.2);
    EXPECT_LE(seconds, 2.0);

    int peak = 0;
    // The sample is widened to int first, so -32768 becomes 32768. The lowest value therefore
    // counts as clipped, just like the highest.
    for (const std::int16_t s : wave.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_LT(peak, 32767) << "clipped";
    EXPECT_GT(peak, 32768 / 8) << "too quiet to hear over a game";

    // Fading in and out: a sound that starts or stops at full swing clicks.
    ASSERT_GE(wave.samples.size(), 64u);
    // 328 is about one hundredth of full scale, and 1638 below is about one twentieth.
    EXPECT_LE(std::abs(wave.samples.front()), 328) << "first sample";
    EXPECT_LE(std::abs(wave.samples.back()), 328) << "last sample";
    const auto loudest = [](auto first, auto last) {
        int most = 0;
        for (auto it = first; it != last; ++it) most = std::max(most, std::abs(static_cast<int>(*it)));
        return most;
    };
    // 32 samples last about 0.7 ms, so this looks at the very edge of the sound and not at how it
    // builds up after that.
    EXPECT_LT(loudest(wave.samples.begin(), wave.samples.begin() + 32), 1638) << "sudden start";
    EXPECT_LT(loudest(wave.samples.end() - 32, wave.samples.end()), 1638) << "sudden end";
}

INSTANTIATE_TEST_SUITE_P(ProgramFolder, Sound, ::testing::Values("poker.wav", "hihi.wav", "ooh.wav"),
                         [](const auto& info) {
                             // A test name may hold only letters, digits and underscores, so the
                             // extension is cut off at the dot: "poker.wav" gives "poker".
                             std::string name = info.param;
                             return name.substr(0, name.find('.'));
                         });

// --- rules texts -----------------------------------------------------------

struct RulesText {
    const char* file;
    // The pieces of a group may stand in any order on their line, and their case must match.
    std::vector<std::vector<const char*>> lines;  // each group must share one line
    // Looked for in the whole text without regard to case, so a phrase may also open a sentence.
    std::vector<const char*> phrases;             // each somewhere in the text
};

// A text that names a combination with the wrong multiplier, or drops a
// rule that the game plays by, fails here.
const RulesText kRules[] = {
    {"vpoker.txt",
     {{"Jacks or Better", "x1 "},
      {"Two pair", "x2 "},
      {"Three of a Kind", "x3 "},
      {"Straight ", "x4 "},
      {"Flush ", "x5 "},
      {"Full House", "x7 "},
      {"Four of a Kind", "x20 "},
      {"Straight Flush", "x50 "},
      {"Royal Flush", "x250 "},
      {"$10 ", "$200", "$10"},
      {"Клавиши 1, 2, 3, 4 и 5", "цифровой"},
      {"↑ и ↓", "+ и −"},
      {"PageUp и PageDown"}},
     {"«Раздать»", "«Менять»", "Enter", "десять разных карт", "пять", "в запасе", "старшая",
      "не стрит"}},
    {"bjack.txt",
     {{"пять колод", "260"}, {"230"}, {"$50 ", "$1000", "$50"}, {"17"}, {"3 к 2"}, {"1 к 1"},
      {"Enter", "«Игра»"}, {"H (Р)", "«Ещё карту»"}, {"S (Ы)", "«Хватит!»"}, {"D (В)", "«Удвоить»"},
      {"R (К)", "«Сдаюсь»"}, {"↑ и ↓", "+ и −"}, {"PageUp и PageDown"}},
     {"«Игра»", "«Ещё карту»", "«Хватит!»", "«Удвоить»", "«Сдаюсь»", "половина", "только первым решением",
      "трёх и более карт", "ничья", "одну карту", "split", "страховки нет"}},
};

// Google Test finds this by argument type and shows the file name for a parameter; without it, it
// would print the bytes of the struct.
void PrintTo(const RulesText& rules, std::ostream* out) { *out << rules.file; }

class Rules : public ::testing::TestWithParam<RulesText> {};

TEST_P(Rules, ReadAsUtf8AndTellTheRulesPlayed) {
    const RulesText& rules = GetParam();
    const std::vector<std::uint8_t> bytes = Bytes(kAppPath + rules.file);
    ASSERT_FALSE(bytes.empty()) << rules.file;

    // Stateless makes an incomplete sequence at the end of the file an error; otherwise the
    // decoder would keep it for a next call that never comes.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Decoding happens when the result becomes a QString, so hasError() has to be asked after this
    // line.
    const QString text = utf8(QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
    EXPECT_FALSE(utf8.hasError()) << "not valid UTF-8";
    EXPECT_FALSE(text.startsWith(QChar(0xfeff))) << "byte order mark";
    const auto cyrillic = std::count_if(text.begin(), text.end(), [](QChar c) { return c.script() == QChar::Script_Cyrillic; });
    EXPECT_GT(cyrillic, 500) << "the rules are written in Russian";

    const QStringList textLines = text.split(QLatin1Char('\n'));
    for (const auto& group : rules.lines) {
        // A space is added to each line before the search, so a piece with a trailing space also
        // matches at the line's end. That space keeps "x2 " from matching "x20" or "x250", and
        // "$10 " from matching "$100".
        const bool together = std::any_of(textLines.begin(), textLines.end(), [&](const QString& line) {
            return std::all_of(group.begin(), group.end(),
                               [&](const char* part) { return (line + QLatin1Char(' ')).contains(QString::fromUtf8(part)); });
        });
        EXPECT_TRUE(together) << "no line with: " << group.front() << " ... " << group.back();
    }
    for (const char* phrase : rules.phrases)
        EXPECT_TRUE(text.contains(QString::fromUtf8(phrase), Qt::CaseInsensitive)) << phrase;
}

INSTANTIATE_TEST_SUITE_P(ProgramFolder, Rules, ::testing::ValuesIn(kRules), [](const auto& info) {
    std::string name = info.param.file;
    return name.substr(0, name.find('.'));
});

// --- desktop entry and icon -----------------------------------------------

TEST(Desktop, EntryStartsTheGameBesideItAndNamesItsIcon) {
    const std::string entry = Text(Bytes(kAppPath + "zolvena.desktop"));
    ASSERT_FALSE(entry.empty());
    // Each expected line is searched with its line breaks on both sides, so part of a longer line
    // does not count. The group header needs a line break before it too, so it cannot be the very
    // first line of the file.
    for (const char* line : {"\n[Desktop Entry]\n", "\nType=Application\n", "\nName=Zolvena\n",
                             "\nCategories=Game;CardGame;\n", "\nIcon=zolvena\n", "\nTerminal=false\n"})
        EXPECT_NE(entry.find(line), std::string::npos) << line;
    const auto exec = entry.find("\nExec=");
    ASSERT_NE(exec, std::string::npos);
    // Cuts out the line without its line breaks: "\nExec=ab\n" at position 0 gives seven
    // characters from position 1, "Exec=ab".
    const std::string execLine = entry.substr(exec + 1, entry.find('\n', exec + 1) - exec - 1);
    EXPECT_NE(execLine.find("%k"), std::string::npos) << "the entry's own path finds the program";
    EXPECT_NE(execLine.find("/zolvena"), std::string::npos);
    // The search covers the whole entry and not just the line cut out above, so an absolute path
    // in a TryExec line fails as well.
    EXPECT_EQ(entry.find("Exec=/"), std::string::npos) << "no absolute path: the folder may move";
}

TEST(Desktop, IconIsAFanOnATransparentSquare) {
    const QImage icon(QString::fromStdString(kAppPath + "zolvena.png"), "PNG");
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.size(), QSize(128, 128));
    // Without an alpha channel each pixel reads as fully opaque, so the corner checks below would
    // fail without telling why.
    ASSERT_TRUE(icon.hasAlphaChannel());
    EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(icon.pixel(127, 0)), 0);
    EXPECT_EQ(qAlpha(icon.pixel(64, 80)), 255) << "a card in the middle";
}

}  // namespace
