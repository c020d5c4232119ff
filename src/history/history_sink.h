#pragma once
// Where the rows of the hand history go: the SQLite store in the program,
// a plain list in a test. A hand's row is written as soon as its stake is
// taken, and written again as the hand goes on, so that a hand cut short
// is in the history as far as it went.

#include <cstdint>

#include "history/hand_record.h"
#include "history/ledger_entry.h"

namespace zolvena::history {

class HistorySink {
public:
    using Key = std::uint64_t;  // the caller's name for one row

    virtual ~HistorySink() = default;
    // Writes the row of `key`: the first time a new row, later the same row
    // as it is by then; `last` once nothing more will come for it. False
    // when it is not written yet; the sink says why in its own way.
    virtual bool Put(Key key, const HandRecord& row, bool last) = 0;
    // Takes the row of `key` back: the hand's stake came back.
    virtual void Remove(Key key) = 0;
    // A change of money that is no hand ("Начать заново"), written ahead of
    // users.pin's save as a row is. False when it is not written yet.
    virtual bool PutEntry(const LedgerEntry& entry) = 0;
};

}  // namespace zolvena::history
