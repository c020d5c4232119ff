#pragma once
// What the store was given and has not written yet, in the order given: a
// row (new, or again as its hand goes on), the removal of one, a practice
// round, an entry of the ledger. The table's thread never waits for the
// file: what it does not take at once waits here and goes with the next
// write or at the next retry, which a RetryTimer calls (the window's event
// loop in the program, a test's own hand in the tests).

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

#include "history/decision_record.h"
#include "history/hand_record.h"
#include "history/ledger_entry.h"

namespace zolvena::history {

class RetryTimer {
public:
    virtual ~RetryTimer() = default;
    // Calls `due` once, `after` from now, unless stopped or started again first.
    virtual void Start(std::chrono::milliseconds after, std::function<void()> due) = 0;
    virtual void Stop() = 0;
};

inline constexpr std::size_t kMostUnwritten = 100000;

class WriteQueue {
public:
    using Key = std::uint64_t;
    struct Waiting {
        Key key = 0;
        std::optional<HandRecord> row;  // neither row, practice nor entry: the removal of the row of `key`
        bool last = false;
        std::optional<PracticeRecord> practice;
        std::optional<LedgerEntry> entry;
    };

    // A row still waiting is only written once, as it is by then.
    void PutRow(Key key, const HandRecord& row, bool last);
    // `written`: the row of `key` is in the file; else a waiting one is dropped.
    void Remove(Key key, bool written);
    void PutPractice(const PracticeRecord& practice);
    void PutEntry(const LedgerEntry& entry);

    bool Empty() const { return waiting_.empty(); }
    std::size_t Size() const { return waiting_.size(); }
    const Waiting& Front() const { return waiting_.front(); }
    void PopFront() { waiting_.pop_front(); }
    std::size_t Rows() const;    // rows and entries: what the money's story loses if they stay
    std::size_t Rounds() const;  // practice rounds

private:
    void Push(Waiting waiting);
    std::deque<Waiting> waiting_;
};

}  // namespace zolvena::history
