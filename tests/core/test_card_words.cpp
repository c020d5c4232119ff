/*
 * Checks the Russian words for cards and for the picture files that show them. A hand-written
 * table of all 52 codes serves both the words of a code and the words of a picture path, so the
 * two routes must give the same text. Whatever names no card, be it a code, a rank or a file, has
 * to come back as an empty string. The tests share only constant data and can run in any order.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/card_words.h"

namespace zolvena {
namespace {

// Every one of the 52 codes, written out: a table that a slip in either word
// list or in the rank and suit order cannot pass.
struct WordsCase {
    // The tens hold the rank, 1 for a two up to 13 for an ace, and the last digit holds the suit,
    // 1 to 4. So 134 is rank 13 with suit 4, the ace of spades.
    int code;
    const char* words;
};

constexpr WordsCase kAllCards[] = {
    {11, "двойка треф"},     {12, "двойка бубен"},     {13, "двойка червей"},     {14, "двойка пик"},
    {21, "тройка треф"},     {22, "тройка бубен"},     {23, "тройка червей"},     {24, "тройка пик"},
    {31, "четвёрка треф"},   {32, "четвёрка бубен"},   {33, "четвёрка червей"},   {34, "четвёрка пик"},
    {41, "пятёрка треф"},    {42, "пятёрка бубен"},    {43, "пятёрка червей"},    {44, "пятёрка пик"},
    {51, "шестёрка треф"},   {52, "шестёрка бубен"},   {53, "шестёрка червей"},   {54, "шестёрка пик"},
    {61, "семёрка треф"},    {62, "семёрка бубен"},    {63, "семёрка червей"},    {64, "семёрка пик"},
    {71, "восьмёрка треф"},  {72, "восьмёрка бубен"},  {73, "восьмёрка червей"},  {74, "восьмёрка пик"},
    {81, "девятка треф"},    {82, "девятка бубен"},    {83, "девятка червей"},    {84, "девятка пик"},
    {91, "десятка треф"},    {92, "десятка бубен"},    {93, "десятка червей"},    {94, "десятка пик"},
    {101, "валет треф"},     {102, "валет бубен"},     {103, "валет червей"},     {104, "валет пик"},
    {111, "дама треф"},      {112, "дама бубен"},      {113, "дама червей"},      {114, "дама пик"},
    {121, "король треф"},    {122, "король бубен"},    {123, "король червей"},    {124, "король пик"},
    {131, "туз треф"},       {132, "туз бубен"},       {133, "туз червей"},       {134, "туз пик"},
};

TEST(CardWords, EveryCardOfTheDeck) {
    TBaseDeck deck{};
    FillBaseDeck(deck);
    std::set<std::string> distinct;
    // The deck's cards start at slot 1, not 0. A wrong code stops the test at once, because after
    // one slip in the order each later row would be compared with the wrong slot.
    std::size_t slot = 1;
    for (const auto& c : kAllCards) {
        SCOPED_TRACE(c.code);
        ASSERT_EQ(deck[slot++], c.code);  // the table covers the deck in its order
        EXPECT_EQ(CardWords(static_cast<TCardCode>(c.code)), c.words);
        distinct.insert(CardWords(static_cast<TCardCode>(c.code)));
    }
    // A set drops duplicates, so 52 entries mean that no two cards share their words.
    EXPECT_EQ(distinct.size(), 52u);
}

// As what is kept ("оставить валета пик"): every rank, cards spoken of as animate.
TEST(CardWords, EveryRankAsTheObjectOfAVerb) {
    // Feminine ranks change their ending to "-у", while jack, king and ace take the form of living
    // beings: "валета", "короля", "туза". The array counts from 0 and ranks from 1, hence
    // kept[rank - 1].
    const char* const kept[] = {"двойку", "тройку", "четвёрку", "пятёрку", "шестёрку", "семёрку", "восьмёрку",
                                "девятку", "десятку", "валета",  "даму",    "короля",   "туза"};
    for (int rank = 1; rank <= 13; ++rank) {
        SCOPED_TRACE(rank);
        EXPECT_EQ(CardWordsKept(static_cast<TCardCode>(10 * rank + 4)), std::string(kept[rank - 1]) + " пик");
        EXPECT_EQ(CardWordsKept(static_cast<TCardCode>(10 * rank + 2)), std::string(kept[rank - 1]) + " бубен");
    }
    EXPECT_EQ(CardWordsKept(0), "");
}

TEST(CardWords, NoWordsForCodesThatAreNoCards) {
    // These lie just outside the pattern of rank and suit: 0, 1 and 5 have no rank, 10 and 20 no
    // suit, 15 and 135 a fifth suit, and 141 a fourteenth rank.
    for (const int code : {0, 1, 5, 10, 15, 20, 135, 141, 255}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(CardWords(static_cast<TCardCode>(code)), "");
    }
}

TEST(PictureWords, EveryPictureTheTablesShow) {
    const std::string folder = "/games/zolvena/";
    for (const auto& c : kAllCards) {
        SCOPED_TRACE(c.code);
        const std::string path = CardPicturePath(folder, static_cast<TCardCode>(c.code));
        EXPECT_EQ(PictureWords(path), c.words);
        // The finer version of a picture has another path but shows the same card, so its words
        // must not change.
        EXPECT_EQ(PictureWords(FinerPicturePath(path, 2)), c.words);
    }
    EXPECT_EQ(PictureWords(CardBackPath(folder)), "рубашка");
    EXPECT_EQ(PictureWords(FinerPicturePath(CardBackPath(folder), 3)), "рубашка");
}

TEST(PictureWords, FilesThatShowNoCardHaveNoWords) {
    // Only a plain card code or the back's exact name before ".bmp" counts. A loose number parser
    // would let "+13" or "0134" through, and 135 shows that a well-formed number must still be a
    // card.
    const struct {
        const char* path;
        const char* why;
    } cases[] = {
        {"", "no name at all"},
        {"cards/", "a folder"},
        {"cards/.bmp", "an extension alone"},
        {"cards/134", "no extension"},
        {"cards/134.png", "another kind of file"},
        {"cards/134.bmp.bak", "a name that only holds .bmp"},
        {"cards/135.bmp", "a code of no card"},
        {"cards/0134.bmp", "a leading zero"},
        {"cards/+13.bmp", "a sign"},
        {"cards/-11.bmp", "a negative code"},
        {"cards/13a.bmp", "not all digits"},
        {"cards/1134.bmp", "too many digits"},
        {"cards/backs.bmp", "not the back's name"},
        {"cards/Back.bmp", "the back in another case"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(PictureWords(c.path), "") << c.path;
    }
}

// Passing true asks for a capital first letter. In UTF-8 a Cyrillic letter takes two bytes and
// both may change: "ч" is D1 87 but "Ч" is D0 A7, so changing one byte is not enough. Ranks 0 and
// 14, just outside 1 to 13, give no word.
TEST(CardWords, EachRankInWordsAndAsTheFirstWordOfALine) {
    const struct {
        int rank;
        const char* word;
        const char* capital;
    } cases[] = {
        {1, "двойка", "Двойка"},   {3, "четвёрка", "Четвёрка"}, {5, "шестёрка", "Шестёрка"},
        {9, "десятка", "Десятка"}, {10, "валет", "Валет"},      {11, "дама", "Дама"},
        {12, "король", "Король"},  {13, "туз", "Туз"},           {6, "семёрка", "Семёрка"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RankWord(c.rank), c.word) << c.rank;
        EXPECT_EQ(RankWord(c.rank, true), c.capital) << c.rank;
    }
    EXPECT_EQ(RankWord(0), "");
    EXPECT_EQ(RankWord(14, true), "");
}

}  // namespace
}  // namespace zolvena
