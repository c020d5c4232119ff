#pragma once
// The hand history: history.sqlite in the program folder, beside users.pin,
// one row for every poker hand and every Black Jack game, from its stake on
// (HandRecorder). users.pin stays the one place the money lives; nothing
// here touches it.
//
// An SQLite database (WAL journal, synchronous=NORMAL), schema version 4 in
// PRAGMA user_version: the table of rows, beside it what the rows add up to,
// the decisions and practice rounds, and the ledger's own entries (below).
// Version 1 was the table alone, version 2 the table and its figures, 3 added
// the decisions; the SQL of each is in history_schema.cpp:
//
//   hands
//     id            INTEGER PRIMARY KEY   the order rows were written in
//     player        TEXT NOT NULL         UTF-8, compared byte for byte
//     played_at     TEXT NOT NULL         UTC, "2024-03-01T17:05:09Z"
//     game          TEXT NOT NULL         'poker' or 'blackjack'
//     bet           INTEGER NOT NULL      the bet before any double
//     doubled       INTEGER NOT NULL      0 or 1 (Black Jack)
//     surrendered   INTEGER NOT NULL      0 or 1 (Black Jack)
//     dealt         TEXT NOT NULL         card codes, "94 103 132" (HandRecord)
//     held          TEXT                  poker: the cards kept; NULL in Black Jack
//     actions       TEXT                  Black Jack: "H,H,S", "D", "R"; NULL in poker
//     final_cards   TEXT                  poker: the five after the draw; else NULL
//     dealer_cards  TEXT                  Black Jack: the dealer's hand; else NULL
//     player_cards  TEXT                  Black Jack: the player's hand; else NULL
//     result        TEXT NOT NULL         the combination or the outcome; 'cut short' until settled
//     paid          INTEGER NOT NULL      dollars the settlement added
//     money_after   INTEGER NOT NULL      dollars
//     best_ev       REAL                  NULL when unknown (HandRecord)
//     chosen_ev     REAL                  NULL when unknown
//     unconfirmed_from INTEGER            version 4: the money before a change written
//                                         ahead of users.pin's save; NULL once saved
//   index hands_by_player (player, played_at)
//
// Rows go by (played_at, id), per player. Beside them, kept true by triggers
// on hands under every INSERT, UPDATE and DELETE, by whichever program
// (history_figures.cpp):
//   figures_results (player, game, result, count)    each result's count, of every row
//   figures_blocks  (player, last_played_at, last_id, low_place, low_money, low_at,
//                    low_game, high_place, high_money, high_at, high_game)
//     a player's rows from the first in blocks of kMoneyBlock (statistics.h),
//     by the block's last row: the places (from 1) of its lowest and highest
//     money, that money, the time (Unix seconds) and the game
//   figures_totals  (player, last_played_at, last_id, game, played, staked, paid,
//                    biggest_win, winning_run, losing_run, longest_winning_run,
//                    longest_losing_run, mistakes, rows_with_mistakes, luck, rows_with_luck)
//     each game's figures over the rows up to that block's last, with the
//     runs still going there (statistics.h)
//   triggers figures_row_added, figures_row_changed, figures_row_removed
// Version 3 adds:
//   decisions (hand_id, step, player, game, bet, situation, cards, held, best_held, dealer,
//              seen, shoe, double_allowed, move, best_move, chosen_value, best_value, cost)
//     each decision of a row (DecisionRecord), by the row's id and its place
//     from 0: poker's hold (cards: the five dealt; held, best_held: cards kept),
//     Black Jack's moves (cards: the player's; dealer: the up card; seen, shoe:
//     ten counts by value, ace first; move, best_move: H, S, D, R); values per
//     dollar of the net result; cost in dollars at the bet. Written again with
//     its row, in the row's transaction; gone with it (trigger
//     decisions_row_removed). situation is SituationKey: the same cards seen.
//   index decisions_by_cost (player, cost)
//   practice (id, player, situation, hand_id, step, played_at, choice, best, cost)
//     a practice round: never a row of hands, never money; choice is the cards
//     kept or the move's letter, best 0 or 1, cost in dollars at the bet
//   index practice_by_situation (player, situation, best, played_at)
// Version 4 adds the ledger (ledger_entry.h):
//   hands.unconfirmed_from (above): a stake or a double is written before
//     users.pin saves it, and confirmed after
//   voided_hands (id, hand_id, player, played_at, game, bet, money_after, unconfirmed_from, voided_at)
//     a row whose stake never reached users.pin, set apart at the next start
//     with the id it had (which the next row may be given again): out of the
//     figures and the mistakes
//   entries (id, player, played_at, cause, amount, money_after, rows, after_hand)
//     a change of money that is no hand: cause 'restart', 'unrecorded',
//     'lost rows', 'voided'; amount the change; rows what 'lost rows' lost, or
//     the voided row's id; after_hand the largest hands id when it was written,
//     so that a player's rows and entries go in one order
//   index entries_by_player (player, after_hand, id)
// At the start the store reconciles every player it knows with users.pin
// (Reconcile): the player's last row, if users.pin never saw its change, is
// voided (a double: undone); a difference no row explains gets an entry. So a
// player's rows and entries add up to users.pin's money from the first row on.
// A file of an earlier version opened for writing is upgraded in place, in
// one transaction, to 4: a version 1 or 2 file's valued poker rows become
// decisions (best_held NULL: not kept then); Black Jack rows of before have
// none, their moves' cards were not kept.
// A change of a row drops the blocks from its own on. The store sums rows
// into blocks after it writes one, all but the newest 16 (whose hand may
// still go on); the statistics are the last block's totals, the rows after
// it, the blocks' extremes for the money chart, and the results' counts:
// the same figures, to the last bit, as summing every row in time order.
// A file the store only reads shows them the same way; one of version 1
// from every row. A version 1 file opened for writing is upgraded once, in
// the opening's transaction: the tables made and the rows summed up.
//
// Each row is written in a transaction of its own. Several programs may
// write one file at once: SQLite's locks keep them apart. The table's
// thread never waits for another program: a row the file does not take at
// once (another program holds it, the disk is full) waits in memory, in
// order (write_queue.h), and goes with the next row or at the next retry,
// once a second while rows wait, when the store was given a RetryTimer.
// Only when the store ends with rows still waiting does it wait a quarter of
// a second for the file, once; what is still not written then is counted in
// history.sqlite-lost, said at the next start.
//
// A file is input (sqlite_db.h, history_files.h): every connection runs in
// SQLite's defensive mode with the schema untrusted and each statement
// bounded in time; only regular files are opened, each looked at before; the
// whole schema is compared with the program's own of that version before
// anything is read or written (history_schema.h); a journal beside the file
// is replayed only when history.sqlite-logid names its generation.
//
// A history that cannot be kept never stops play: no operation throws, and
// the store says why it keeps nothing (Status). Opening first looks at the
// file without writing to it (its first bytes, then a read-only connection):
// - a file that is no database, fails PRAGMA quick_check, or holds another
//   schema (user_version 0 with tables, below 0, or any table, index,
//   trigger or view more, less or other than the program makes for its
//   version), or beside which lies a journal of another history, is
//   damaged: it is renamed, with its -wal, -shm and -journal, to
//   history.sqlite.damaged-<UTC time>[-n] (never onto a name in use, and
//   only while the name still holds the file looked at) and a fresh history
//   begins. Nothing is ever deleted;
// - a file of a newer user_version belongs to a newer program: it is left
//   as it is, neither written nor read, nothing made beside it, and the
//   store keeps nothing;
// - a database or companion that is no regular file (a FIFO, a device, a
//   folder) is never opened: it is said, and the store keeps nothing;
// - a file that cannot be opened, or is locked for longer than the wait,
//   leaves the store off; one that can be read but not written is still
//   read. Either stays so for the store's life: the next store tries again.
// While rows wait, the store says why they are not written.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "history/hand_record.h"
#include "history/history_schema.h"
#include "history/history_status.h"
#include "history/history_sink.h"
#include "history/ledger_entry.h"
#include "history/statistics.h"
#include "history/write_queue.h"

namespace zolvena::history {

inline constexpr const char* kHistoryFileName = "history.sqlite";
inline constexpr int kSchemaVersion = schema::kVersion;
inline constexpr std::chrono::milliseconds kRetry{1000};

class HistoryStore final : public HistorySink {
public:
    struct Options {
        RetryTimer* retry = nullptr;  // none: what waits goes with the next write
        std::function<std::chrono::sys_seconds()> now;  // none: the system clock
    };
    // Opens or begins appPath + "history.sqlite"; appPath ends in "/".
    explicit HistoryStore(const std::string& appPath) : HistoryStore(appPath, Options{}) {}
    HistoryStore(const std::string& appPath, Options options);
    ~HistoryStore() override;
    HistoryStore(const HistoryStore&) = delete;
    HistoryStore& operator=(const HistoryStore&) = delete;

    const HistoryStatus& Status() const;
    bool Keeping() const { return Status().keeping; }
    std::string Path() const;

    // HistorySink. Writes what still waits before it too; on a store that
    // does not write at all, nothing is kept.
    bool Put(Key key, const HandRecord& row, bool last) override;
    void Remove(Key key) override;
    bool PutEntry(const LedgerEntry& entry) override;
    // A row of its own, finished: false (and Status says why) when it is not
    // written yet.
    bool Append(const HandRecord& row);
    // Rows given and not written yet.
    std::size_t Unwritten() const;
    // Called whenever the store tried to write and is not keeping, or has
    // just begun keeping again, also from a retry.
    void SetOnStatus(std::function<void()> onStatus);

    // One player's rows in time order, every field as written; nothing when
    // the store is off or the reading fails.
    std::optional<std::vector<HandRecord>> ReadHands(const std::string& player) const;
    // The figures of one player's rows (statistics.h), the money series cut
    // by MoneyReducer: every row up to kMoneyPointsWhole rows.
    std::optional<HistoryStatistics> Statistics(const std::string& player) const;

    // The player's costliest decisions (decision_record.h), ranked by
    // RankMistakes, at most `most`, each with its practice rounds played
    // best since its hand; a file of version 2 only read gives its poker
    // holds. Nothing when the store is off or the reading fails.
    std::optional<std::vector<Mistake>> ReadMistakes(const std::string& player, std::size_t most) const;
    // A practice round, in the order of the rows and as they are: it waits
    // in memory while the file is held. False when not written yet.
    bool PutPractice(const PracticeRecord& practice);
    // Whether practice rounds can be kept at all (the file opened for writing).
    bool KeepsPractice() const;
    // One player's practice rounds in the order played.
    std::optional<std::vector<PracticeRecord>> ReadPractice(const std::string& player) const;
    // How many rows the last ReadMistakes or ReadPractice left out because
    // they could not be used (impossible cards, counts, bets or values).
    std::size_t LeftOut() const;

    // One player's entries that are no hand (ledger_entry.h), in order.
    std::optional<std::vector<LedgerEntry>> ReadEntries(const std::string& player) const;
    // Brings the history in line with users.pin, once at the start, before
    // any hand: each player of `money` (UTF-8 name, the money users.pin
    // holds) who has rows gets a row written ahead settled (confirmed, or
    // voided), and an entry for a difference no row explains. Status's
    // notice says what it found.
    void Reconcile(const std::vector<std::pair<std::string, std::int64_t>>& money);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace zolvena::history
