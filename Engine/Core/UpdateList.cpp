#include "Engine/Core/UpdateList.h"

#include "Engine/Core/ReserveGrowing.h"

#include <algorithm>

namespace Engine {

void UpdateList::Add(Behaviour& behaviour, std::uint64_t order) {
    joined_.push_back({order, &behaviour});
}

void UpdateList::Remove(Behaviour& behaviour, std::uint64_t order) {
    // Rare next to the frame's visits: merge what joined so one search finds the entry.
    if (!joined_.empty()) {
        Settle();
    }
    const std::size_t at = FirstAfter(order - 1);
    if (at < entries_.size() && entries_[at].behaviour == &behaviour) {
        entries_[at].behaviour = nullptr;
        ++holes_;
    }
}

std::size_t UpdateList::FirstAfter(std::uint64_t order) const {
    const auto found =
        std::upper_bound(entries_.begin(), entries_.end(), order,
                         [](std::uint64_t key, const Entry& entry) { return key < entry.order; });
    return static_cast<std::size_t>(found - entries_.begin());
}

void UpdateList::Settle() {
    if (joined_.empty() && holes_ == 0) {
        return;
    }
    std::sort(joined_.begin(), joined_.end(),
              [](const Entry& a, const Entry& b) { return a.order < b.order; });
    merged_.clear();
    // With room to spare, in both buffers: behaviours that start running in play (pooled effects
    // waking, a level's props coming to life) then fit in what the level's start made.
    ReserveWithRoom(merged_, std::max(entries_.size() - holes_ + joined_.size(), kLeastRoom));
    auto listed = entries_.begin();
    for (const Entry& joining : joined_) {
        for (; listed != entries_.end() && listed->order < joining.order; ++listed) {
            if (listed->behaviour != nullptr) {
                merged_.push_back(*listed);
            }
        }
        merged_.push_back(joining);
    }
    for (; listed != entries_.end(); ++listed) {
        if (listed->behaviour != nullptr) {
            merged_.push_back(*listed);
        }
    }
    entries_.swap(merged_);
    // The other buffer grows with it now, not at the next settle in play.
    ReserveWithRoom(merged_, std::max(entries_.size(), kLeastRoom));
    joined_.clear();
    holes_ = 0;
    ++layout_;
}

} // namespace Engine
