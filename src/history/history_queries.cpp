/*
 * Turns one player's rows of the history database into records. A query function binds the player,
 * steps through the rows with Each and hands columns to small readers that answer nothing for a
 * value of the wrong kind; a row lacking a value it needs is skipped. A failure while stepping
 * drops the whole list, so an empty list means no usable rows and nullopt means no answer at all.
 * The column numbers follow the order of the SELECT lists, so the two must change together.
 * Mistakes and Entries also take the file's version, because it decides which tables exist.
 */
#include "history/history_queries.h"

#include <cmath>

#include "history/row_checks.h"

namespace zolvena::history::queries {

namespace {

// The id settles the order of hands with the same time. SQLite ends each entry of hands_by_player
// with the rowid, which id is, so the index already gives this order.
constexpr const char* kSelectHands =
    "SELECT played_at, game, bet, doubled, surrendered, dealt, held, actions, final_cards, dealer_cards, "
    "player_cards, result, paid, money_after, best_ev, chosen_ev FROM hands WHERE player = ?1 "
    "ORDER BY played_at, id";

// Every decision at least as costly as the most-th, by the index: the
// order and the cut among equal costs are RankMistakes'; then, for those
// alone, the practice rounds of each situation played best since its hand.
constexpr const char* kSelectMistakes =
    "SELECT m.hand_id, m.step, m.played_at, m.bet, m.cards, m.held, m.best_held, m.dealer, m.seen, m.shoe, "
    "m.double_allowed, m.move, m.best_move, m.chosen_value, m.best_value, m.cost, "
    "(SELECT count(*) FROM practice p WHERE p.player = m.player AND p.situation = m.situation AND p.best = 1 "
    "AND p.played_at >= m.played_at) "
    "FROM (SELECT d.*, h.played_at FROM decisions d JOIN hands h ON h.id = d.hand_id "
    "WHERE d.player = ?1 AND d.cost >= max(?2, coalesce((SELECT cost FROM decisions WHERE player = ?1 "
    "ORDER BY cost DESC LIMIT 1 OFFSET ?3 - 1), ?2))) m";
// A file of version 2 only read: its poker rows as they stand, with no
// practice yet; their cost is CostAt's, of the values and the bet.
constexpr const char* kSelectMistakesFromRows =
    "SELECT id, 0, played_at, bet, dealt, held, NULL, NULL, NULL, NULL, NULL, NULL, NULL, chosen_ev, best_ev, "
    "NULL, 0 FROM hands "
    "WHERE player = ?1 AND game = 'poker' AND best_ev IS NOT NULL AND chosen_ev IS NOT NULL AND length(dealt) >= 14";
constexpr const char* kSelectPractice =
    "SELECT player, situation, hand_id, step, played_at, choice, best, cost FROM practice WHERE player = ?1 "
    "ORDER BY id";
// An entry's place is after the hand it names; id only orders entries that follow the same hand.
constexpr const char* kSelectEntries =
    "SELECT played_at, cause, amount, money_after, rows FROM entries WHERE player = ?1 ORDER BY after_hand, id";

// Longer than any of these the program writes.
constexpr std::size_t kMostText = 4096;

// NULL is a good answer here, an empty hand; nullopt is kept for a value that is not text or does
// not parse. A poker decision with NULL in held therefore stays usable, while one with a broken
// held is left out.
std::optional<Cards> CardsAt(const sql::Statement& row, int at) {
    if (row.Null(at)) return Cards{};
    if (!row.IsText(at)) return std::nullopt;
    return ParseCards(row.Text(at));
}

std::optional<std::chrono::sys_seconds> TimeAt(const sql::Statement& row, int at) {
    if (!row.IsText(at)) return std::nullopt;
    return ParseUtcText(row.Text(at));
}

// SQLite keeps a type with each value, not with the column, so an INTEGER column can still hold
// text. The type is asked before the value is read, or a conversion would pass for a real number.
std::optional<std::int64_t> IntAt(const sql::Statement& row, int at) {
    if (!row.IsInt(at)) return std::nullopt;
    return row.Int(at);
}

// SQLite can store an infinity in a REAL column, and one would upset the costs and their ranking.
std::optional<double> FiniteAt(const sql::Statement& row, int at) {
    if (!row.IsReal(at)) return std::nullopt;
    const double value = row.Real(at);
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

// A letter of H, S, D, R.
std::optional<char> MoveAt(const sql::Statement& row, int at) {
    if (!row.IsText(at) || row.Text(at).size() != 1) return std::nullopt;
    const char move = row.Text(at)[0];
    if (move != kHit && move != kStand && move != kDouble && move != kSurrenderAction) return std::nullopt;
    return move;
}

// Step gives false both at the end of the rows and on an error; Failed tells them apart. On false
// the caller must throw away what fill has gathered, as it may be only the first part of the rows.
template <class Fill>
bool Each(sql::Statement& rows, Fill&& fill) {
    while (rows.Step()) fill(rows);
    return !rows.Failed();
}

}  // namespace

// Walks the text one character at a time: the first byte gives the length, the following bytes
// give the rest of the code point, and the finished point is checked for range. Empty text passes.
bool UsableText(std::string_view text, std::size_t most) {
    if (text.size() > most) return false;
    // Valid UTF-8, no NUL: what this program writes.
    for (std::size_t i = 0; i < text.size();) {
        // Plain char may be signed; without the cast a byte such as 0xD0 would be negative and
        // taken for ASCII below.
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        if (c == 0) return false;
        // 0xC0 and 0xC1 could only begin an overlong form of an ASCII character, and bytes above
        // 0xF4 only points past 0x10FFFF, so both are refused at once.
        if (c < 0x80) length = 1;
        else if ((c & 0xe0) == 0xc0 && c >= 0xc2) length = 2;
        else if ((c & 0xf0) == 0xe0) length = 3;
        else if ((c & 0xf8) == 0xf0 && c <= 0xf4) length = 4;
        else return false;
        // Must come before the inner loop, which reads up to length - 1 bytes further: a text cut
        // in the middle of a character ends here.
        if (i + length > text.size()) return false;
        // The shift leaves just the payload bits of the first byte. For D0 98 the length is 2 and
        // the mask 0x1F, so point starts at 0x10; the second byte adds 0x18, and 0x10 << 6 | 0x18
        // is 0x418.
        std::uint32_t point = length == 1 ? c : c & (0x7f >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0) != 0x80) return false;
            point = point << 6 | (next & 0x3f);
        }
        // Refuses longer forms of points that fit in fewer bytes (E0 80 80 comes to 0), the
        // surrogates, and points past the end of Unicode (F4 90 80 80 comes to 0x110000).
        if ((length == 3 && (point < 0x800 || (point >= 0xd800 && point <= 0xdfff))) ||
            (length == 4 && (point < 0x10000 || point > 0x10ffff)))
            return false;
        i += length;
    }
    return true;
}

std::optional<std::vector<HandRecord>> Hands(sql::Connection& db, const std::string& player) {
    sql::Statement rows(db, kSelectHands);
    rows.Bind(1, player);
    std::vector<HandRecord> hands;
    const bool ok = Each(rows, [&](const sql::Statement& r) {
        const std::optional<Game> game = GameFromName(r.Text(1));
        const auto playedAt = TimeAt(r, 0);
        // Tested before emplace_back, so that a skipped row leaves no half-filled record in the
        // list.
        if (!game || !playedAt) return;  // a game this program does not know, or no time it wrote
        HandRecord& row = hands.emplace_back();
        row.player = player;
        row.playedAt = *playedAt;
        row.game = *game;
        row.bet = r.Int(2);
        row.doubled = r.Int(3) != 0;
        row.surrendered = r.Int(4) != 0;
        // Cards that do not parse become an empty hand instead of dropping the row: its bet and
        // payment still count for the player's history.
        row.dealt = CardsAt(r, 5).value_or(Cards{});
        row.held = CardsAt(r, 6).value_or(Cards{});
        row.actions = std::string(r.Text(7));
        row.finalCards = CardsAt(r, 8).value_or(Cards{});
        row.dealerCards = CardsAt(r, 9).value_or(Cards{});
        row.playerCards = CardsAt(r, 10).value_or(Cards{});
        row.result = std::string(r.Text(11));
        row.paid = r.Int(12);
        row.moneyAfter = r.Int(13);
        row.bestEv = r.MaybeReal(14);
        row.chosenEv = r.MaybeReal(15);
    });
    if (!ok) return std::nullopt;
    return hands;
}

// One loop serves two SELECTs with the same 17 columns. The one for older files fills what it
// lacks with NULL or 0, and the loop works out the cost itself. Rows that fail a check add to
// leftOut; the rest go to RankMistakes.
std::optional<std::vector<Mistake>> Mistakes(sql::Connection& db, int version, const std::string& player,
                                             std::size_t most, std::size_t& leftOut) {
    leftOut = 0;
    if (version < 1) return std::nullopt;
    // Has to come before the query: with 0 the OFFSET would be -1, which SQLite treats as 0.
    if (most == 0) return std::vector<Mistake>{};
    const bool decisions = version >= 3;
    sql::Statement rows(db, decisions ? kSelectMistakes : kSelectMistakesFromRows);
    rows.Bind(1, player);
    // The query for older files has only ?1. Here, with most 10, the inner SELECT finds the tenth
    // highest cost; with fewer than ten decisions it finds NULL, and kLeastCost alone is the
    // limit.
    if (decisions) rows.Bind(2, kLeastCost).Bind(3, static_cast<std::int64_t>(most));
    std::vector<Mistake> mistakes;
    const bool ok = Each(rows, [&](const sql::Statement& r) {
        Mistake m;
        const auto handId = IntAt(r, 0), step = IntAt(r, 1), bet = IntAt(r, 3);
        const auto playedAt = TimeAt(r, 2);
        const auto cards = CardsAt(r, 4);
        const auto chosen = FiniteAt(r, 13), best = FiniteAt(r, 14);
        // The older query has NULL for the cost, so 0.0 stands in to pass the check below until
        // CostAt replaces it.
        const auto cost = decisions ? FiniteAt(r, 15) : std::optional<double>(0.0);
        const auto right = IntAt(r, 16);
        bool usable = handId && step && *step >= 0 && *step < 100 && bet && playedAt && cards && chosen && best &&
                      cost && right;
        if (usable) {
            m.handId = *handId;
            m.step = static_cast<int>(*step);
            m.playedAt = *playedAt;
            m.bet = *bet;
            m.cost = *cost;
            // Capped while still 64 bits wide, so the cast to int cannot overflow.
            m.playedRight = static_cast<int>(std::min<std::int64_t>(*right, 1'000'000'000));
            DecisionRecord& d = m.decision;
            d.cards = *cards;
            d.chosenValue = *chosen;
            d.bestValue = *best;
            if (!decisions) m.cost = CostAt(d, m.bet);
            // The dealer's card tells the two games apart: with one the row is a blackjack
            // decision and needs its counts and moves, without one it is a poker hold.
            if (!r.Null(7)) {
                const auto dealer = IntAt(r, 7);
                const auto seen = r.IsText(8) ? ParseCounts(r.Text(8)) : std::nullopt;
                const auto shoe = r.IsText(9) ? ParseCounts(r.Text(9)) : std::nullopt;
                const auto allowed = IntAt(r, 10);
                const auto move = MoveAt(r, 11), bestMove = MoveAt(r, 12);
                // The range is tested ahead of the cast, and && stops there, so a number too large
                // for a card code never reaches IsValidCard cut down to another value.
                usable = dealer && *dealer > 0 && *dealer < 256 && IsValidCard(static_cast<TCardCode>(*dealer)) &&
                         seen && shoe && allowed && (*allowed == 0 || *allowed == 1) && move && bestMove;
                if (usable) {
                    d.dealer = static_cast<TCardCode>(*dealer);
                    d.seen = *seen;
                    d.shoe = *shoe;
                    d.doubleAllowed = *allowed == 1;
                    d.move = *move;
                    d.bestMove = *bestMove;
                }
            } else {
                const auto held = CardsAt(r, 5);
                // The exact test for five cards; the length in the older SELECT measures only the
                // text.
                usable = held && cards->size() == 5;
                if (usable) d.held = *held;
                // NULL is allowed: decisions taken from the rows of an older file have no best
                // hold, only its value. Text that does not parse is not.
                if (usable && !r.Null(6)) {
                    const auto bestHeld = CardsAt(r, 6);
                    usable = bestHeld.has_value();
                    if (usable) d.bestHeld = *bestHeld;
                }
            }
        }
        if (usable) usable = CanUse(m);
        if (usable) mistakes.push_back(std::move(m));
        else ++leftOut;
    });
    if (!ok) return std::nullopt;
    // Ties at the limit can bring more than most rows out of the query, so the final cut is made
    // here.
    return RankMistakes(std::move(mistakes), most);
}

std::optional<std::vector<PracticeRecord>> Practice(sql::Connection& db, const std::string& player,
                                                    std::size_t& leftOut) {
    leftOut = 0;
    sql::Statement rows(db, kSelectPractice);
    rows.Bind(1, player);
    std::vector<PracticeRecord> rounds;
    const bool ok = Each(rows, [&](const sql::Statement& r) {
        PracticeRecord p;
        const auto handId = IntAt(r, 2), step = IntAt(r, 3), best = IntAt(r, 6);
        const auto playedAt = TimeAt(r, 4);
        const auto cost = FiniteAt(r, 7);
        // The types are checked first, since UsableText reads columns 1 and 5 as text. Unlike the
        // cards, these two strings are kept as they are, hence the check of their bytes and
        // length.
        bool usable = r.IsText(0) && r.IsText(1) && r.IsText(5) && handId && step && *step >= 0 && *step < 100 &&
                      playedAt && best && (*best == 0 || *best == 1) && cost && UsableText(r.Text(1), kMostText) &&
                      UsableText(r.Text(5), kMostText);
        if (usable) {
            p.player = std::string(r.Text(0));
            p.situation = std::string(r.Text(1));
            p.handId = *handId;
            p.step = static_cast<int>(*step);
            p.playedAt = *playedAt;
            p.choice = std::string(r.Text(5));
            p.best = *best == 1;
            p.cost = *cost;
            usable = CanUse(p);
        }
        if (usable) rounds.push_back(std::move(p));
        else ++leftOut;
    });
    if (!ok) return std::nullopt;
    return rounds;
}

std::optional<std::vector<LedgerEntry>> Entries(sql::Connection& db, int version, const std::string& player) {
    // Such a file has no entries table, and preparing the SELECT would fail; an empty list keeps
    // that from looking like a read error.
    if (version < 4) return std::vector<LedgerEntry>{};
    sql::Statement rows(db, kSelectEntries);
    rows.Bind(1, player);
    std::vector<LedgerEntry> entries;
    const bool ok = Each(rows, [&](const sql::Statement& r) {
        const auto playedAt = TimeAt(r, 0);
        const auto cause = r.IsText(1) ? CauseFromName(r.Text(1)) : std::nullopt;
        const auto amount = IntAt(r, 2), money = IntAt(r, 3), count = IntAt(r, 4);
        if (!playedAt || !cause || !amount || !money || !count) return;
        entries.push_back({player, *playedAt, *cause, *amount, *money, *count});
    });
    if (!ok) return std::nullopt;
    return entries;
}

}  // namespace zolvena::history::queries
