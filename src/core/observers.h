#pragma once
// The observers a game table tells what happens. They are called in the
// middle of the table's handlers, so they must return at once: no pump, no
// pause, nothing drawn on the table. No observer: the table is exactly as
// it would be without this list.

#include <algorithm>
#include <vector>

namespace zolvena {

template <class Observer>
class Observers {
public:
    void Add(Observer& observer) {
        if (std::find(list_.begin(), list_.end(), &observer) == list_.end()) list_.push_back(&observer);
    }
    void Remove(Observer& observer) { std::erase(list_, &observer); }
    bool Empty() const { return list_.empty(); }

    template <class Call>
    void Notify(Call call) const {
        // by index: an observer may remove itself while it is told
        for (std::size_t i = 0; i < list_.size(); ++i) call(*list_[i]);
    }

private:
    std::vector<Observer*> list_;
};

}  // namespace zolvena
