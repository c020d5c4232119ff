#pragma once
// Where the rows of the hand history go: the SQLite store in the program,
// a plain list in a test.

#include "history/hand_record.h"

namespace zolvena::history {

class HistorySink {
public:
    virtual ~HistorySink() = default;
    // False when the row was not kept; the sink says why in its own way.
    virtual bool Append(const HandRecord& row) = 0;
};

}  // namespace zolvena::history
