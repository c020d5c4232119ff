/*
 * Converts the games, cards and times of history rows to and from text, and works out a row's
 * stake. The parsers are strict: a text that departs from the expected form gives nothing, not a
 * partial result.
 */
#include "history/hand_record.h"

#include <algorithm>
#include <charconv>

namespace zolvena::history {

std::string_view GameName(Game game) { return game == Game::Poker ? kPokerName : kBlackJackName; }

std::optional<Game> GameFromName(std::string_view name) {
    if (name == kPokerName) return Game::Poker;
    if (name == kBlackJackName) return Game::BlackJack;
    return std::nullopt;
}

std::int64_t Staked(const HandRecord& row) {
    // A bet of 100 doubled stakes 200; the doubled flag is ignored on a poker row.
    return row.game == Game::BlackJack && row.doubled ? 2 * row.bet : row.bet;
}

std::string CardsText(const Cards& cards) {
    std::string text;
    text.reserve(4 * cards.size());
    for (const TCardCode code : cards) {
        if (!text.empty()) text += ' ';
        text += std::to_string(code);
    }
    return text;
}

std::optional<Cards> ParseCards(std::string_view text) {
    Cards cards;
    // Empty text is a valid list of no cards, matching what CardsText writes for one.
    if (text.empty()) return cards;
    const char* at = text.data();
    const char* const end = text.data() + text.size();
    while (true) {
        int code = 0;
        const auto [next, error] = std::from_chars(at, end, code);
        // The range is checked before the cast, so that a number too large for a card code cannot
        // wrap into a valid one.
        if (error != std::errc{} || code < 0 || code > 255 || !IsValidCard(static_cast<TCardCode>(code)))
            return std::nullopt;
        cards.push_back(static_cast<TCardCode>(code));
        if (next == end) return cards;
        // A space must be followed by another code, so "94 " is refused.
        if (*next != ' ' || next + 1 == end) return std::nullopt;
        at = next + 1;
    }
}

namespace {

// Fixed-width digits of `text` from `at`, or -1 when one of them is no digit.
int Digits(std::string_view text, std::size_t at, std::size_t count) {
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        value = 10 * value + (text[i] - '0');
    }
    return value;
}

void AppendPadded(std::string& out, int value, int width) {
    std::string digits = std::to_string(value);
    // The min keeps the unsigned subtraction from wrapping when the number is wider than `width`;
    // it then gets no padding. 9 at width 2 becomes "09".
    out.append(static_cast<std::size_t>(width) - std::min<std::size_t>(digits.size(), width), '0');
    out += digits;
}

}  // namespace

std::string UtcText(std::chrono::sys_seconds time) {
    using namespace std::chrono;
    // floor goes to the earlier midnight, so the clock part is never negative, even before 1970:
    // one second before the epoch is 23:59:59 on 1969-12-31.
    const sys_days day = floor<days>(time);
    const year_month_day date{day};
    const hh_mm_ss clock{time - day};
    std::string text;
    text.reserve(20);
    AppendPadded(text, static_cast<int>(date.year()), 4);
    text += '-';
    AppendPadded(text, static_cast<int>(static_cast<unsigned>(date.month())), 2);
    text += '-';
    AppendPadded(text, static_cast<int>(static_cast<unsigned>(date.day())), 2);
    text += 'T';
    AppendPadded(text, static_cast<int>(clock.hours().count()), 2);
    text += ':';
    AppendPadded(text, static_cast<int>(clock.minutes().count()), 2);
    text += ':';
    AppendPadded(text, static_cast<int>(clock.seconds().count()), 2);
    text += 'Z';
    return text;
}

std::optional<std::chrono::sys_seconds> ParseUtcText(std::string_view text) {
    using namespace std::chrono;
    // 0123456789012345678 9
    // 2024-03-01T17:05:09 Z
    if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':' || text[19] != 'Z')
        return std::nullopt;
    const int y = Digits(text, 0, 4), mo = Digits(text, 5, 2), d = Digits(text, 8, 2);
    const int h = Digits(text, 11, 2), mi = Digits(text, 14, 2), s = Digits(text, 17, 2);
    // The -1 of a failed Digits call is caught here, before month and day are cast to unsigned. A
    // zero month or day passes this line and fails at ok() below.
    if (y < 1 || mo < 0 || d < 0 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59) return std::nullopt;
    const year_month_day date{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    // Checks the day against the month and leap years: 2024-02-29 passes, 2023-02-29 does not.
    if (!date.ok()) return std::nullopt;
    return sys_days{date} + hours{h} + minutes{mi} + seconds{s};
}

}  // namespace zolvena::history
