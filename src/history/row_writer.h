#pragma once
// The statements that write what the table gives the history: a row with its
// decisions, its removal, a practice round; each inside the caller's
// transaction, prepared once on the store's connection.

#include <cstdint>
#include <optional>

#include "history/decision_record.h"
#include "history/hand_record.h"
#include "history/sqlite_db.h"

namespace zolvena::history {

class RowWriter {
public:
    explicit RowWriter(sql::Connection& db);
    // Every statement prepared.
    bool Ready() const;

    bool Begin();
    bool Commit();
    void Rollback();

    // The new row's id, or nothing when the file refused it.
    std::optional<std::int64_t> Insert(const HandRecord& row);
    bool Update(std::int64_t id, const HandRecord& row);
    bool Remove(std::int64_t id);
    bool Practice(const PracticeRecord& practice);

private:
    bool Decisions(const HandRecord& row, std::int64_t handId);

    sql::Connection& db_;
    sql::Statement begin_, commit_, rollback_, insert_, update_, remove_, deleteDecisions_, insertDecision_,
        insertPractice_;
};

}  // namespace zolvena::history
