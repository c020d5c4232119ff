/*
 * Checks the conversion of player names between UTF-8 and Windows-1251, the one-byte form in which
 * they are stored. Decoding accepts any byte and turns the undefined one into U+FFFD, while
 * encoding has to refuse characters that the code page lacks. The tests compare the decoder with
 * the system's iconv, and check DecodesTo against DecodeName and UnstorableCharacters against
 * CanStoreName, so that the paired functions cannot drift apart.
 */
#include <gtest/gtest.h>
#include <iconv.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/names.h"

namespace zolvena {
namespace {

TEST(Names, Windows1251BothWays) {
    EXPECT_EQ(EncodeName("Вася"), std::string("\xC2\xE0\xF1\xFF"));
    // The literal is split before the 1 because a hex escape takes in every hex digit that follows
    // it.
    EXPECT_EQ(EncodeName("Ёжик №1"), std::string("\xA8\xE6\xE8\xEA \xB9" "1"));
    EXPECT_EQ(DecodeName("\xC2\xE0\xF1\xFF"), "Вася");
    EXPECT_EQ(DecodeName("Plain ASCII"), "Plain ASCII");
    // every defined byte survives the round trip
    for (int byte = 1; byte < 256; ++byte) {
        const std::string one(1, static_cast<char>(byte));
        const std::string text = DecodeName(one);
        // U+FFFD has no place in the code page, so this byte cannot make the way back and is left
        // out of the round trip.
        if (byte == 0x98) {
            EXPECT_EQ(text, "\xEF\xBF\xBD");  // the one byte Windows-1251 leaves undefined
            continue;
        }
        EXPECT_EQ(EncodeName(text), one) << byte;
    }
}

TEST(Names, WhatCannotBeStored) {
    EXPECT_TRUE(CanStoreName("Вася Пупкин"));
    EXPECT_TRUE(CanStoreName("   "));
    EXPECT_FALSE(CanStoreName("日本"));
    EXPECT_FALSE(CanStoreName("Joe 🙂"));
    EXPECT_FALSE(CanStoreName("\xFF\xFE"));  // not UTF-8 at all
}

TEST(Names, StoredNameIsTheFirstTwentyCharacters) {
    // The limit counts characters, not bytes: of 25 Cyrillic letters 20 remain, which is 40 bytes
    // of UTF-8.
    EXPECT_EQ(StoredName("АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШ"), "АБВГДЕЖЗИЙКЛМНОПРСТУ");
    EXPECT_EQ(StoredName("short"), "short");
    EXPECT_EQ(StoredName("日本"), "");
}

// The system's converter, byte by byte, refusing what it cannot convert as
// U+FFFD: how names were decoded before the table.
std::string SystemDecoded(unsigned char byte) {
    // iconv_open takes the target encoding first and the source second.
    iconv_t cd = iconv_open("UTF-8", "CP1251");
    if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("no CP1251 converter");
    char in[1] = {static_cast<char>(byte)};
    char out[8];
    char* src = in;
    char* dst = out;
    std::size_t srcLeft = 1, dstLeft = sizeof out;
    const std::size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    iconv_close(cd);
    if (rc == static_cast<std::size_t>(-1)) return "\xEF\xBF\xBD";
    // iconv moves dst past what it wrote, so the distance from out is the length of the character,
    // one to three bytes here.
    return std::string(out, static_cast<std::size_t>(dst - out));
}

TEST(Names, DecodingAgreesWithTheSystemConverterForEveryByte) {
    std::string all, expected;
    for (int byte = 0; byte < 256; ++byte) {
        const std::string one(1, static_cast<char>(byte));
        EXPECT_EQ(DecodeName(one), SystemDecoded(static_cast<unsigned char>(byte))) << "byte " << byte;
        all += one;
        expected += SystemDecoded(static_cast<unsigned char>(byte));
    }
    EXPECT_EQ(DecodeName(all), expected);  // no state carried from byte to byte
    std::string out = "kept ";
    AppendDecodedName(out, "\xC2\xE0\xF1\xFF");
    EXPECT_EQ(out, "kept Вася");
}

struct DecodesToCase {
    const char* what;
    std::string cp1251;
    std::string utf8;
    bool equal;
};

// Besides plain matches, the cases cover texts that end too early on either side. The byte C2
// decodes to the two bytes D0 92, so a lone D0 must not count as equal. The names with a zero byte
// are built with an explicit length, as the literal would otherwise end at the zero.
TEST(Names, DecodesToComparesTheDecodedTextExactly) {
    const DecodesToCase cases[] = {
        {"same Cyrillic", "\xC2\xE0\xF1\xFF", "Вася", true},
        {"other letter case", "\xC2\xE0\xF1\xFF", "вася", false},
        {"Latin other case", "Ann", "ann", false},
        {"a prefix of the name", "\xC2\xE0\xF1\xFF", "Вас", false},
        {"the name and more", "Ann", "Anna", false},
        {"both empty", "", "", true},
        {"empty name, some text", "", "A", false},
        {"a byte cut in two", "\xC2", "\xD0", false},
        {"embedded zero byte", std::string("A\0B", 3), std::string("A\0B", 3), true},
        {"undefined byte as U+FFFD", "a\x98", "a\xEF\xBF\xBD", true},
        {"euro and numero", "\x88\xB9", "€№", true},
    };
    for (const DecodesToCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DecodesTo(c.cp1251, c.utf8), c.equal);
        // Comparing without building the decoded text must give the same answer as decoding first.
        EXPECT_EQ(DecodesTo(c.cp1251, c.utf8), DecodeName(c.cp1251) == c.utf8);
    }
}

struct UnstorableCase {
    const char* typed;
    std::vector<std::string> refused;
};

// The unit is the character as a reader sees it, not the code point: e with a combining accent is
// refused as a whole although e alone could be stored, and a joined family counts as one. Repeats
// are dropped and the order of first appearance is kept, so 名前名 gives 名 and then 前.
TEST(Names, UnstorableCharactersAreListedOnceInOrder) {
    const UnstorableCase cases[] = {
        {"Вася Пупкин", {}},
        {"Ёжик №1 €", {}},
        {"", {}},
        {"Zoë", {"ë"}},
        {"Peña € ñ", {"ñ"}},
        {"名前名", {"名", "前"}},
        {"Ann 😀 Bob 😀", {"😀"}},
        {"ñö ñ", {"ñ", "ö"}},
        {"Jose\xCC\x81", {"e\xCC\x81"}},                 // e with a combining acute: the letter as seen
        {"👍🏽 ok", {"👍🏽"}},                             // with its skin tone
        {"👨‍👩‍👧", {"👨‍👩‍👧"}},                              // one family, joined
        {"🇩🇪🇫🇷", {"🇩🇪", "🇫🇷"}},                         // two flags, each a pair
        {"ok\xFF", {"\xEF\xBF\xBD"}},                     // not UTF-8: the replacement mark
        {"\xEF\xBF\xBD and \xFE", {"\xEF\xBF\xBD"}},      // once, however it came
    };
    for (const UnstorableCase& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(UnstorableCharacters(c.typed), c.refused);
        // An empty list and a storable name must mean the same thing.
        EXPECT_EQ(UnstorableCharacters(c.typed).empty(), CanStoreName(c.typed));
    }
}

}  // namespace
}  // namespace zolvena
