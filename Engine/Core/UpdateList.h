#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Engine {

class Behaviour;

// The behaviours that take part in one per-frame pass (FixedUpdate, Update or LateUpdate), in the
// order they were created. Only running behaviours are listed (started, enabled, on an active
// object, and with code for the pass), so a pass costs what it calls, not what the scene holds.
//
// A pass may change the list under its own feet: a callback can enable, disable, create or destroy
// behaviours. The visit keeps its place by creation order, as a walk over every behaviour checking
// each one at its turn would: one that joins after the current position is called in this pass, one
// that leaves before its turn is not.
class UpdateList {
public:
    // `order` is the behaviour's creation rank: unique, and larger for later behaviours.
    void Add(Behaviour& behaviour, std::uint64_t order);
    void Remove(Behaviour& behaviour, std::uint64_t order);

    template <class Call>
    void ForEach(Call&& call) {
        std::uint64_t last = 0; // orders start at 1
        ForEachAfter(last, call);
    }

    // The visit from the behaviour after the one of order `last` on; `last` follows the visit, so a
    // visit broken off by a callback's exception can go on after that callback.
    template <class Call>
    void ForEachAfter(std::uint64_t& last, Call&& call) {
        Settle();
        std::uint64_t seenLayout = layout_;
        std::size_t next = FirstAfter(last);
        for (;;) {
            // Newcomers are merged at once so the visit can reach them; holes wait for the next pass.
            if (!joined_.empty()) {
                Settle();
            }
            if (seenLayout != layout_) {
                seenLayout = layout_;
                next = FirstAfter(last);
            }
            if (next >= entries_.size()) {
                return;
            }
            const Entry entry = entries_[next++];
            if (entry.behaviour == nullptr) {
                continue;
            }
            last = entry.order;
            call(*entry.behaviour);
        }
    }

private:
    struct Entry {
        std::uint64_t order = 0;
        Behaviour* behaviour = nullptr; // null where one left
    };

    // Merges the behaviours that joined since the last settle and drops the holes, keeping the order.
    void Settle();
    std::size_t FirstAfter(std::uint64_t order) const;

    std::vector<Entry> entries_; // sorted by order
    std::vector<Entry> joined_;  // not merged yet, in any order
    std::vector<Entry> merged_;  // scratch of Settle, kept for its capacity
    // A pass's list has room for this many behaviours from its first settle on.
    static constexpr std::size_t kLeastRoom = 64;
    std::size_t holes_ = 0;
    std::uint64_t layout_ = 0; // changes whenever entries move
};

} // namespace Engine
