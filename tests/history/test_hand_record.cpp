// The texts a history row is written in: card lists and UTC times, both ways.

#include <gtest/gtest.h>

#include "history/hand_record.h"

namespace zolvena::history {
namespace {

using namespace std::chrono;

// A code is the rank followed by one digit for the suit: 103 is rank 10, suit 3. Ranks run from 1
// to 13 and suits from 1 to 4, which gives the bounds 11 and 134.
struct CardsCase {
    const char* name;
    Cards cards;
    const char* text;
};

TEST(HistoryCards, WrittenAsCodesAndReadBack) {
    const CardsCase cases[] = {
        {"none", {}, ""},
        {"one card", {11}, "11"},
        {"three of mixed widths", {94, 103, 132}, "94 103 132"},
        {"the lowest and the highest code", {11, 134}, "11 134"},
        {"a poker hand in table order", {134, 21, 102, 63, 44}, "134 21 102 63 44"},
    };
    for (const CardsCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CardsText(c.cards), c.text);
        // An empty text must read as an empty list, not as a failure: a nullopt would not equal
        // the empty cards of the first case.
        EXPECT_EQ(ParseCards(c.text), c.cards);
    }
}

// One bad code or separator refuses the whole text; no shorter list is returned for the part that
// could be read.
TEST(HistoryCards, AnyOtherTextIsNoCardList) {
    const char* const texts[] = {
        "94  103",   // two spaces
        " 94",       // leading space
        "94 ",       // trailing space
        "94,103",    // another separator
        "10",        // rank 1, suit 0
        "15",        // suit 5
        "141",       // rank 14
        "256",       // beyond a byte
        "-11",
        "1x",
        "x",
    };
    for (const char* text : texts) EXPECT_EQ(ParseCards(text), std::nullopt) << '"' << text << '"';
}

struct TimeCase {
    const char* name;
    sys_seconds time;
    const char* text;
};

// The 2040 case lies past the largest signed 32-bit count of seconds, reached in January 2038, and
// the 1969 case is a negative count, -43200.
TEST(HistoryTimes, WrittenAsUtcWithSecondsAndZ) {
    const TimeCase cases[] = {
        {"the epoch", sys_seconds{}, "1970-01-01T00:00:00Z"},
        {"one second before midnight", sys_days{year{2023} / December / 31} + hours{23} + minutes{59} + seconds{59},
         "2023-12-31T23:59:59Z"},
        {"a leap day", sys_days{year{2024} / February / 29} + hours{17} + minutes{5} + seconds{9},
         "2024-02-29T17:05:09Z"},
        {"beyond 32-bit seconds", sys_days{year{2040} / July / 4} + hours{1} + minutes{2} + seconds{3},
         "2040-07-04T01:02:03Z"},
        {"before the epoch", sys_days{year{1969} / December / 31} + hours{12}, "1969-12-31T12:00:00Z"},
    };
    for (const TimeCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UtcText(c.time), c.text);
        EXPECT_EQ(ParseUtcText(c.text), c.time);
    }
}

// Fields have a fixed width and must form a real date and time. Second 60 is refused, so a leap
// second does not read, and so is year 0, which std::chrono itself accepts.
TEST(HistoryTimes, OnlyThatOneFormReads) {
    const char* const texts[] = {
        "2024-03-01T17:05:09",       // no zone
        "2024-03-01T17:05:09+00:00", // another zone form
        "2024-03-01 17:05:09Z",      // a space for T
        "2024-03-01T17:05Z",         // no seconds
        "2023-02-29T00:00:00Z",      // no such day
        "2024-13-01T00:00:00Z",
        "2024-00-10T00:00:00Z",
        "2024-03-01T24:00:00Z",
        "2024-03-01T23:60:00Z",
        "2024-03-01T23:00:60Z",
        "0000-01-01T00:00:00Z",
        "2024-3-01T17:05:09Z",
        "2O24-03-01T17:05:09Z",
    };
    for (const char* text : texts) EXPECT_EQ(ParseUtcText(text), std::nullopt) << text;
}

// A bet of 150 doubled stakes 300 in black jack, while the flag changes nothing in poker. A
// surrender still stakes the whole 150.
TEST(HistoryStake, TheBetOrTwiceItWhenDoubled) {
    HandRecord row;
    row.bet = 150;
    struct Case {
        const char* name;
        Game game;
        bool doubled;
        bool surrendered;
        std::int64_t staked;
    };
    const Case cases[] = {
        {"poker", Game::Poker, false, false, 150},
        {"poker ignores a double flag", Game::Poker, true, false, 150},
        {"black jack", Game::BlackJack, false, false, 150},
        {"black jack doubled", Game::BlackJack, true, false, 300},
        {"black jack surrendered", Game::BlackJack, false, true, 150},
    };
    for (const Case& c : cases) {
        // The one row is used for each case, so all three fields are set anew and no flag carries
        // over.
        row.game = c.game;
        row.doubled = c.doubled;
        row.surrendered = c.surrendered;
        EXPECT_EQ(Staked(row), c.staked) << c.name;
    }
}

TEST(HistoryGames, NamedInTheFileBothWays) {
    // The round trip alone would still pass with the two names swapped, so the checks below fix
    // the words themselves.
    for (const Game game : {Game::Poker, Game::BlackJack}) EXPECT_EQ(GameFromName(GameName(game)), game);
    EXPECT_EQ(GameName(Game::Poker), "poker");
    EXPECT_EQ(GameName(Game::BlackJack), "blackjack");
    // Names are matched with their case, and an unknown one gives nullopt rather than a default
    // game.
    EXPECT_EQ(GameFromName("Poker"), std::nullopt);
}

}  // namespace
}  // namespace zolvena::history
