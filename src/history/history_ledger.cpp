#include "history/history_ledger.h"

#include <optional>

#include "history/hand_record.h"

namespace zolvena::history::ledger {

namespace {

struct LastRow {
    std::int64_t id = 0;
    std::int64_t moneyAfter = 0;
    std::optional<std::int64_t> unconfirmedFrom;
    bool doubled = false;
};

std::optional<LastRow> LastRowOf(sql::Connection& db, const std::string& player, bool& failed) {
    sql::Statement last(db, "SELECT id, money_after, unconfirmed_from, doubled FROM hands WHERE player = ?1 "
                            "ORDER BY id DESC LIMIT 1");
    last.Bind(1, player);
    if (!last.Step()) {
        failed = last.Failed();
        return std::nullopt;
    }
    return LastRow{last.Int(0), last.Int(1), last.MaybeInt(2), last.Int(3) != 0};
}

struct LastEntry {
    std::int64_t afterHand = 0;
    std::int64_t moneyAfter = 0;
};

std::optional<LastEntry> LastEntryOf(sql::Connection& db, const std::string& player, bool& failed) {
    sql::Statement last(db, "SELECT after_hand, money_after FROM entries WHERE player = ?1 "
                            "ORDER BY after_hand DESC, id DESC LIMIT 1");
    last.Bind(1, player);
    if (!last.Step()) {
        failed = last.Failed();
        return std::nullopt;
    }
    return LastEntry{last.Int(0), last.Int(1)};
}

// A stake users.pin never saved: the row leaves the hands (and the figures
// with it, by their triggers) for a table of its own, and an entry says so.
bool Void(sql::Connection& db, const std::string& player, const LastRow& row, std::int64_t money,
          std::chrono::sys_seconds now) {
    // A hands id comes back to the next row once its row has gone: the voided
    // keep it as a column of theirs, not as their own key.
    sql::Statement keep(db, "INSERT INTO voided_hands (hand_id, player, played_at, game, bet, money_after, "
                            "unconfirmed_from, voided_at) SELECT id, player, played_at, game, bet, money_after, "
                            "unconfirmed_from, ?2 FROM hands WHERE id = ?1");
    sql::Statement remove(db, "DELETE FROM hands WHERE id = ?1");
    if (!keep.Bind(1, row.id).Bind(2, UtcText(now)).Run() || !remove.Bind(1, row.id).Run()) return false;
    return WriteEntry(db, {player, now, EntryCause::Voided, 0, money, row.id});
}

}  // namespace

bool WriteEntry(sql::Connection& db, const LedgerEntry& entry) {
    sql::Statement insert(db,
                          "INSERT INTO entries (player, played_at, cause, amount, money_after, rows, after_hand) "
                          "VALUES (?1, ?2, ?3, ?4, ?5, ?6, (SELECT coalesce(max(id), 0) FROM hands))");
    return insert.Bind(1, entry.player)
        .Bind(2, UtcText(entry.playedAt))
        .Bind(3, CauseName(entry.cause))
        .Bind(4, entry.amount)
        .Bind(5, entry.moneyAfter)
        .Bind(6, entry.rows)
        .Run();
}

bool Reconcile(sql::Connection& db, const std::vector<std::pair<std::string, std::int64_t>>& money,
               std::uint64_t lostRows, std::chrono::sys_seconds now, Reconciled& reconciled) {
    for (const auto& [player, held] : money) {
        bool failed = false;
        std::optional<LastRow> row = LastRowOf(db, player, failed);
        const std::optional<LastEntry> entry = LastEntryOf(db, player, failed);
        if (failed) return false;
        if (!row && !entry) continue;  // a player the history does not know
        // An entry after the row was written once the row had been judged.
        const bool rowIsLast = row && (!entry || entry->afterHand < row->id);
        std::optional<std::int64_t> last = rowIsLast ? row->moneyAfter : entry->moneyAfter;

        if (rowIsLast && row->unconfirmedFrom) {
            const std::int64_t before = *row->unconfirmedFrom;
            sql::Statement confirm(db, "UPDATE hands SET unconfirmed_from = NULL WHERE id = ?1");
            if (held != row->moneyAfter && held == before && row->doubled) {
                // The double's second stake never reached users.pin: the game as it stood before it.
                sql::Statement undo(db, "UPDATE hands SET doubled = 0, money_after = ?2, unconfirmed_from = NULL "
                                        "WHERE id = ?1");
                if (!undo.Bind(1, row->id).Bind(2, before).Run()) return false;
                ++reconciled.undone;
                last = before;
            } else if (held != row->moneyAfter && held == before) {
                if (!Void(db, player, *row, held, now)) return false;
                ++reconciled.voided;
                last = held;
            } else if (!confirm.Bind(1, row->id).Run()) {
                return false;
            }
        }
        if (last && *last != held) {
            const std::int64_t difference = held - *last;
            const EntryCause cause = lostRows > 0 ? EntryCause::LostRows : EntryCause::Unrecorded;
            if (!WriteEntry(db, {player, now, cause, difference, held, static_cast<std::int64_t>(lostRows)}))
                return false;
            reconciled.differences.emplace_back(player, difference);
        }
    }
    // Any other row still waiting for users.pin has a later one after it: the program went on past it.
    return db.Exec("UPDATE hands SET unconfirmed_from = NULL WHERE unconfirmed_from IS NOT NULL AND id < "
                   "(SELECT max(h.id) FROM hands h WHERE h.player = hands.player)");
}

}  // namespace zolvena::history::ledger
