/*
 * Holds writes in the order they came until the caller takes them with Front and PopFront. New
 * steps go in through Push, which caps the length, while a row still waiting may be updated in
 * place or dropped. A step with none of its three optionals filled is a removal.
 */
#include "history/write_queue.h"

#include <algorithm>

namespace zolvena::history {

void WriteQueue::Push(Waiting waiting) {
    // The front step is lost unwritten here, so a reference from Front must not be kept across a
    // Push.
    if (waiting_.size() >= kMostUnwritten) waiting_.pop_front();  // the oldest: not to grow for ever
    waiting_.push_back(std::move(waiting));
}

void WriteQueue::PutRow(Key key, const HandRecord& row, bool last) {
    // Both searches run from the back. With a row and then its removal waiting, the second finds
    // the removal, the two differ, and the new row is queued behind it; put in the old row's
    // place, it would be removed again.
    const auto waiting =
        std::find_if(waiting_.rbegin(), waiting_.rend(), [&](const Waiting& w) { return w.key == key && w.row; });
    // Only the newest step of the key's, and only if nothing of the key's came after it.
    if (waiting != waiting_.rend() && waiting == std::find_if(waiting_.rbegin(), waiting_.rend(),
                                                              [&](const Waiting& w) { return w.key == key; })) {
        waiting->row = row;
        waiting->last = last;
        return;
    }
    Push({key, row, last, std::nullopt, std::nullopt});
}

void WriteQueue::Remove(Key key, bool written) {
    if (!written) {
        const auto never = std::find_if(waiting_.begin(), waiting_.end(), [&](const Waiting& w) { return w.key == key && w.row; });
        if (never != waiting_.end()) {
            waiting_.erase(never);  // never written: nothing to take back
            return;
        }
    }
    Push({key, std::nullopt, true, std::nullopt, std::nullopt});
}

void WriteQueue::PutPractice(const PracticeRecord& practice) { Push({0, std::nullopt, true, practice, std::nullopt}); }

void WriteQueue::PutEntry(const LedgerEntry& entry) { Push({0, std::nullopt, true, std::nullopt, entry}); }

std::size_t WriteQueue::Rows() const {
    return static_cast<std::size_t>(
        std::count_if(waiting_.begin(), waiting_.end(), [](const Waiting& w) { return w.row || w.entry; }));
}

std::size_t WriteQueue::Rounds() const {
    return static_cast<std::size_t>(
        std::count_if(waiting_.begin(), waiting_.end(), [](const Waiting& w) { return w.practice.has_value(); }));
}

}  // namespace zolvena::history
