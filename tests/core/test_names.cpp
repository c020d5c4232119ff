#include <gtest/gtest.h>

#include "core/names.h"

namespace zolvena {
namespace {

TEST(Names, Windows1251BothWays) {
    EXPECT_EQ(EncodeName("Вася"), std::string("\xC2\xE0\xF1\xFF"));
    EXPECT_EQ(EncodeName("Ёжик №1"), std::string("\xA8\xE6\xE8\xEA \xB9" "1"));
    EXPECT_EQ(DecodeName("\xC2\xE0\xF1\xFF"), "Вася");
    EXPECT_EQ(DecodeName("Plain ASCII"), "Plain ASCII");
    // every defined byte survives the round trip
    for (int byte = 1; byte < 256; ++byte) {
        const std::string one(1, static_cast<char>(byte));
        const std::string text = DecodeName(one);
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
    EXPECT_EQ(StoredName("АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШ"), "АБВГДЕЖЗИЙКЛМНОПРСТУ");
    EXPECT_EQ(StoredName("short"), "short");
    EXPECT_EQ(StoredName("日本"), "");
}

}  // namespace
}  // namespace zolvena
