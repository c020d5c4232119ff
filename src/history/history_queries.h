#pragma once
// What the store reads back from the history file: a player's rows, the
// costliest decisions, the practice rounds and the entries that are no hand.
// A row read back is input like any other: a row the program cannot use is
// left out and counted.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "history/decision_record.h"
#include "history/hand_record.h"
#include "history/ledger_entry.h"
#include "history/sqlite_db.h"

namespace zolvena::history::queries {

std::optional<std::vector<HandRecord>> Hands(sql::Connection& db, const std::string& player);

// By the decisions of version 3 and later; from the poker rows of a file of
// version 2 only read.
std::optional<std::vector<Mistake>> Mistakes(sql::Connection& db, int version, const std::string& player,
                                             std::size_t most, std::size_t& leftOut);

std::optional<std::vector<PracticeRecord>> Practice(sql::Connection& db, const std::string& player,
                                                    std::size_t& leftOut);

// Nothing in a file of before version 4 but an empty list.
std::optional<std::vector<LedgerEntry>> Entries(sql::Connection& db, int version, const std::string& player);

// A column's text that must be valid UTF-8 of at most `most` bytes to be used.
bool UsableText(std::string_view text, std::size_t most);

}  // namespace zolvena::history::queries
