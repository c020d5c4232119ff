#pragma once
// A history file as the first version of the game wrote it (schema version 1:
// the one table and its index, history_store.h), filled in one transaction
// straight through SQLite, for histories far too large to append row by row.
// The program takes such a file up as it would a user's older history.

#include <sqlite3.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "history/hand_record.h"

namespace zolvena::testing {

inline constexpr const char* kVersionOneSchema = R"(
CREATE TABLE hands (
  id INTEGER PRIMARY KEY,
  player TEXT NOT NULL,
  played_at TEXT NOT NULL,
  game TEXT NOT NULL CHECK (game IN ('poker', 'blackjack')),
  bet INTEGER NOT NULL,
  doubled INTEGER NOT NULL CHECK (doubled IN (0, 1)),
  surrendered INTEGER NOT NULL CHECK (surrendered IN (0, 1)),
  dealt TEXT NOT NULL,
  held TEXT,
  actions TEXT,
  final_cards TEXT,
  dealer_cards TEXT,
  player_cards TEXT,
  result TEXT NOT NULL,
  paid INTEGER NOT NULL,
  money_after INTEGER NOT NULL,
  best_ev REAL,
  chosen_ev REAL
);
CREATE INDEX hands_by_player ON hands (player, played_at);
PRAGMA user_version = 1;
)";

// Writes `count` rows, the next of which `next` gives, to a new file at `path`.
inline void WriteVersionOneHistory(const std::string& path, long count, const std::function<history::HandRecord()>& next) {
    sqlite3* db = nullptr;
    const auto check = [&](int code) {
        if (code != SQLITE_OK && code != SQLITE_DONE) {
            const std::string error = db ? sqlite3_errmsg(db) : "sqlite3_open failed";
            sqlite3_close(db);
            throw std::runtime_error("writing " + path + ": " + error);
        }
    };
    check(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr));
    check(sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr));
    check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr));
    check(sqlite3_exec(db, kVersionOneSchema, nullptr, nullptr, nullptr));
    sqlite3_stmt* insert = nullptr;
    check(sqlite3_prepare_v2(db,
                             "INSERT INTO hands (player, played_at, game, bet, doubled, surrendered, dealt, held, actions, "
                             "final_cards, dealer_cards, player_cards, result, paid, money_after, best_ev, chosen_ev) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                             -1, &insert, nullptr));
    const auto text = [&](int at, const std::string& value) {
        sqlite3_bind_text(insert, at, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    };
    for (long i = 0; i < count; ++i) {
        const history::HandRecord row = next();
        const bool poker = row.game == history::Game::Poker;
        sqlite3_reset(insert);
        sqlite3_clear_bindings(insert);  // NULL where nothing is bound below
        text(1, row.player);
        text(2, history::UtcText(row.playedAt));
        text(3, std::string(history::GameName(row.game)));
        sqlite3_bind_int64(insert, 4, row.bet);
        sqlite3_bind_int(insert, 5, !poker && row.doubled ? 1 : 0);
        sqlite3_bind_int(insert, 6, !poker && row.surrendered ? 1 : 0);
        text(7, history::CardsText(row.dealt));
        if (poker) {
            text(8, history::CardsText(row.held));
            text(10, history::CardsText(row.finalCards));
        } else {
            text(9, row.actions);
            text(11, history::CardsText(row.dealerCards));
            text(12, history::CardsText(row.playerCards));
        }
        text(13, row.result);
        sqlite3_bind_int64(insert, 14, row.paid);
        sqlite3_bind_int64(insert, 15, row.moneyAfter);
        if (row.bestEv) sqlite3_bind_double(insert, 16, *row.bestEv);
        if (row.chosenEv) sqlite3_bind_double(insert, 17, *row.chosenEv);
        const int stepped = sqlite3_step(insert);
        if (stepped != SQLITE_DONE) {
            sqlite3_finalize(insert);
            check(stepped);
        }
    }
    sqlite3_finalize(insert);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr));
    sqlite3_close(db);
}

}  // namespace zolvena::testing
