// The card boxes on a screen of pixel ratio 2 and on a plain one: which copy
// of a picture each box shows, pixel for pixel as it is seen, and that the
// plain picture alone decides whether a showing fails.

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include "ui/card_image.h"
#include "window_fixture.h"

namespace zolvena::testing {
namespace {

// Takes the first match in Qt's screen order and returns null when there is none, which SetUp
// turns into a failure. Comparing with == is exact here because 1.0 and 2.0 have exact
// floating-point values.
QScreen* ScreenOfRatio(qreal ratio) {
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->devicePixelRatio() == ratio) return screen;
    return nullptr;
}

// What the box puts on the screen, in device pixels.
QImage Seen(QWidget* box) { return box->grab().toImage().convertToFormat(QImage::Format_RGB32); }

// Both this and Seen convert to RGB32, so that comparing two images depends on their pixels and
// not on the format each was stored in.
QImage Picture(const QString& path) { return QImage(path, "BMP").convertToFormat(QImage::Format_RGB32); }

class PixelRatioTest : public WindowTest {
protected:
    PixelRatioTest() {
        fine = ScreenOfRatio(2.0);
        plain = ScreenOfRatio(1.0);
        WritePlayers({{"Ann", 3000}});
        StartAs("Ann");
    }

    // Fatal assertions cannot be used in a constructor, so the screens found there are checked
    // here; a failure in SetUp keeps the test body from running.
    void SetUp() override {
        ASSERT_NE(fine, nullptr) << "runs on a screen of ratio 2 (see two_screens.json, two_scaled_screens.json)";
        ASSERT_NE(plain, nullptr);
        ASSERT_EQ(window->screen(), fine) << "windows open on the first screen";
        ASSERT_EQ(window->devicePixelRatio(), 2.0);
    }

    // As a window manager moves it: the window lands on the other screen.
    void MoveTo(QScreen* screen) {
        // The offset puts the window's corner inside the target screen. The change of screen
        // arrives through events, hence the wait below. A failed ASSERT leaves only this function,
        // so callers wrap it in ASSERT_NO_FATAL_FAILURE.
        window->move(screen->geometry().topLeft() + QPoint(40, 40));
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->windowHandle()->screen() == screen; }));
        ASSERT_EQ(window->devicePixelRatio(), screen->devicePixelRatio());
    }

    static QString Finer(const QString& plainPath, int scale) {
        return QString::fromStdString(FinerPicturePath(plainPath.toStdString(), scale));
    }

    // Looks among the direct children of Panel2 by object name and gives null when no such card
    // was dealt, so the tests check the pointer before using it.
    ui::CardImage* DealtCard(const char* name) const {
        return window->Panel2->findChild<ui::CardImage*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
    }

    // The boxes of each kind: a stretched poker box, the deck and a Black
    // Jack card made during play, each with the picture it shows.
    std::vector<std::pair<ui::CardImage*, QString>> ShowingBoxes() {
        // LoadPicture counts the boxes from 1 and PokerImages from 0: number 2 here is
        // PokerImages[1] in the list below.
        window->PokerScreen().LoadPicture(2, Face(kKing).toStdString());
        ToBlackJack();
        StackShoe({kQueen});
        window->BlackJack().DealPlayerCard();
        return {{window->PokerImages[0], Back()},
                {window->PokerImages[1], Face(kKing)},
                {window->Image6, Back()},
                {DealtCard("user1"), Face(kQueen)}};
    }

    QScreen* fine = nullptr;
    QScreen* plain = nullptr;
};

TEST_F(PixelRatioTest, EveryKindOfBoxShowsTheTwiceFinerCopyPixelForPixel) {
    for (const auto& [box, picture] : ShowingBoxes()) {
        ASSERT_NE(box, nullptr);
        SCOPED_TRACE(box->objectName().toStdString());
        EXPECT_EQ(box->size(), QSize(80, 123));
        const QImage finer = Picture(Finer(picture, 2));
        ASSERT_EQ(finer.size(), QSize(160, 246));
        // The grab is in device pixels, so an 80 by 123 box at ratio 2 gives 160 by 246, the finer
        // copy's own size. Equality therefore means that nothing was scaled on the way.
        EXPECT_EQ(Seen(box), finer);
        EXPECT_EQ(box->LoadedPath(), picture) << "the plain picture is the one the game loaded";
    }
    EXPECT_TRUE(errors.shown.empty());
}

TEST_F(PixelRatioTest, BoxesTakeTheCopyOfTheScreenTheWindowIsMovedTo) {
    auto boxes = ShowingBoxes();
    ASSERT_NO_FATAL_FAILURE(MoveTo(plain));
    for (const auto& [box, picture] : boxes) {
        SCOPED_TRACE(box->objectName().toStdString() + " moved to the plain screen");
        EXPECT_EQ(Seen(box), Picture(picture));
    }
    // Pictures shown there come plain too.
    window->PokerScreen().LoadPicture(3, Face(kJack).toStdString());
    StackShoe({kTen});
    window->BlackJack().DealPlayerCard();
    // The two boxes filled on the plain screen join the list, so the move back also checks
    // pictures that were first loaded at ratio 1.
    boxes.emplace_back(window->PokerImages[2], Face(kJack));
    boxes.emplace_back(DealtCard("user2"), Face(kTen));
    for (const auto& [box, picture] : boxes) {
        SCOPED_TRACE(box->objectName().toStdString() + " on the plain screen");
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(Seen(box), Picture(picture));
    }

    ASSERT_NO_FATAL_FAILURE(MoveTo(fine));
    for (const auto& [box, picture] : boxes) {
        SCOPED_TRACE(box->objectName().toStdString() + " back on the fine screen");
        EXPECT_EQ(Seen(box), Picture(Finer(picture, 2)));
        EXPECT_EQ(box->LoadedPath(), picture);
    }
}

// spoil damages the finer copy at path; plainPath is there for the case that puts the plain
// picture in its place.
struct SpoiledCopy {
    const char* name;
    std::function<void(const std::string& path, const std::string& plainPath)> spoil;
};

const SpoiledCopy kSpoiledCopies[] = {
    {"missing", [](const std::string& path, const std::string&) { std::filesystem::remove(path); }},
    {"not a bitmap", [](const std::string& path, const std::string&) { WriteBytes(path, {'B', 'M', 0, 1, 2}); }},
    {"cut short", [](const std::string& path, const std::string&) { std::filesystem::resize_file(path, 20000); }},
    {"the plain picture's size",
     [](const std::string& path, const std::string& plainPath) {
         // This leaves a valid bitmap with the wrong measurements, 80 by 123 instead of 160 by
         // 246, so it must be turned down for its size. copy_file would fail on an existing target
         // without overwrite_existing.
         std::filesystem::copy_file(plainPath, path, std::filesystem::copy_options::overwrite_existing);
     }},
};

TEST_F(PixelRatioTest, AFinerCopyThatWillNotDoGivesWayToThePlainPicture) {
    for (const SpoiledCopy& c : kSpoiledCopies) {
        SCOPED_TRACE(c.name);
        const QString face = Face(kAce);
        c.spoil(Finer(face, 2).toStdString(), face.toStdString());
        for (ui::CardImage* box : {window->PokerImages[2], window->Image6}) {
            SCOPED_TRACE(box->objectName().toStdString());
            ASSERT_NO_THROW(box->LoadFromFile(face));
            EXPECT_EQ(box->LoadedPath(), face);
            EXPECT_EQ(box->pixmap().devicePixelRatio(), 1.0);
            EXPECT_EQ(box->pixmap().toImage().convertToFormat(QImage::Format_RGB32), Picture(face));
            // The screen still has ratio 2, so the plain picture is enlarged to fill all 160 by
            // 246 device pixels of the box.
            EXPECT_EQ(Seen(box).size(), QSize(160, 246)) << "still the whole box";
        }
    }
    // The deck shows its plain back from the start when the copy is missing.
    window.reset();
    std::filesystem::remove(Finer(Back(), 2).toStdString());
    Create();
    EXPECT_TRUE(errors.shown.empty());
    EXPECT_EQ(window->Image6->pixmap().toImage().convertToFormat(QImage::Format_RGB32), Picture(Back()));
}

struct BrokenPlainPicture {
    const char* name;
    std::function<void(const std::string& path)> spoil;
    std::string message;  // empty: the missing file's own
};

TEST_F(PixelRatioTest, ABrokenPlainPictureFailsAsOnAPlainScreenThoughItsFinerCopyIsFine) {
    const BrokenPlainPicture cases[] = {
        {"missing", [](const std::string& path) { std::filesystem::remove(path); }, ""},
        {"not a bitmap", [](const std::string& path) { WriteBytes(path, {'B', 'M', 0, 1, 2}); },
         "Bitmap image is not valid"},
        {"cut short", [](const std::string& path) { std::filesystem::resize_file(path, 1000); },
         "Bitmap image is not valid"},
    };
    const QString face = Face(kSeven);
    // The intact picture is kept aside and put back before every case, so each kind of damage
    // starts from a whole file.
    const std::string saved = folder.File("seven.bmp");
    std::filesystem::copy_file(face.toStdString(), saved);
    for (const BrokenPlainPicture& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::copy_file(saved, face.toStdString(), std::filesystem::copy_options::overwrite_existing);
        c.spoil(face.toStdString());
        // Proves that the finer copy is still whole, so the failure below can come only from the
        // plain picture.
        ASSERT_EQ(QImage(Finer(face, 2), "BMP").size(), QSize(160, 246));
        const std::string expected =
            c.message.empty() ? "Cannot open file \"" + face.toStdString() + "\". No such file or directory" : c.message;
        for (ui::CardImage* box : {window->PokerImages[3], window->Image6}) {
            SCOPED_TRACE(box->objectName().toStdString());
            const QString before = box->LoadedPath();
            try {
                box->LoadFromFile(face);
                // Reached only if LoadFromFile did not throw. ADD_FAILURE records the failure
                // without leaving the loop, so the other box is still tried.
                ADD_FAILURE() << "no failure";
            } catch (const PictureError& error) {
                EXPECT_EQ(error.what(), expected);
            }
            EXPECT_EQ(box->LoadedPath(), before) << "the box keeps what it showed";
        }
    }

    // A Black Jack deal of that card ends in the application's error box.
    ToBlackJack();
    // The last case left the seven's plain picture cut short, so dealing it as the first card
    // raises the same message as the direct load.
    StackShoe({kSeven, kTwo, kThree});
    window->Button2->click();
    EXPECT_EQ(errors.shown, std::vector<std::string>{"Bitmap image is not valid"});
}

}  // namespace
}  // namespace zolvena::testing
