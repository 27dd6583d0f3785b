/*
 * Collects a game's A/B tests and turns them into a table addressed by test index. CreateEntries
 * empties the shared list, has the derived class refill it through Set, which ends in Add, and
 * then places the entries by index. Faulty declarations are logged instead of being reported to
 * the caller, so the returned table can lack tests that are still in the list.
 */
#include "HyperCasual/AbTests/AbTestsBase.h"

#include "Engine/Core/Log.h"

#include <algorithm>
#include <fmt/format.h>

namespace Velkor::HyperCasual {

namespace {
constexpr std::int32_t indexLimit = 100;
}

std::vector<AbTestEntryPtr> AbTestsBase::CreateEntries() {
    entries_.clear();
    OnCreateEntries();
    return ExtractActiveEntries();
}

const AbTestEntry* AbTestsBase::FindEntry(std::string_view prefix) const {
    const auto found = std::find_if(entries_.begin(), entries_.end(), [prefix](const AbTestEntryPtr& entry) {
        return entry->prefix == prefix;
    });
    return found != entries_.end() ? found->get() : nullptr;
}

void AbTestsBase::Add(std::optional<std::int32_t> index, std::string_view prefix,
                      std::vector<std::string> values) {
    if (!index) {
        log_.Exception(fmt::format("AB test \"{}\" names no member of the test enumeration", prefix));
        return;
    }
    if (FindEntry(prefix) != nullptr) {
        log_.Exception(fmt::format("AB test \"{}\" is already set", prefix));
        return;
    }
    entries_.push_back(std::make_shared<const AbTestEntry>(*index, std::string(prefix), std::move(values)));
}

std::vector<AbTestEntryPtr> AbTestsBase::ExtractActiveEntries() const {
    std::int32_t maxIndex = -1;
    for (const AbTestEntryPtr& entry : entries_) {
        maxIndex = std::max(maxIndex, entry->index);
    }
    // The highest usable index is 99. A single test at 100 or above empties the whole table,
    // because a maximum of -1 gives it size 0.
    if (maxIndex >= indexLimit) {
        log_.Exception("AB Test index over 100. BUG!");
        maxIndex = -1;
    }

    // Indexes 0 and 3 give four slots, with empty handles at 1 and 2.
    std::vector<AbTestEntryPtr> active(static_cast<std::size_t>(maxIndex + 1));
    for (const AbTestEntryPtr& entry : entries_) {
        const std::int32_t i = entry->index;
        if (i < 0 || i >= static_cast<std::int32_t>(active.size())) {
            continue;
        }
        AbTestEntryPtr& slot = active[static_cast<std::size_t>(i)];
        // Among tests with two or more values the first keeps the slot and later ones are logged;
        // a test with fewer is replaced without a message.
        if (!slot || slot->values.size() < 2) {
            slot = entry; // a test with a real choice wins over one without
        } else if (entry->values.size() >= 2) {
            log_.Exception(fmt::format("AB Test Index Duplication: {}: {} and {} values:{}", i, slot->prefix,
                                       entry->prefix, entry->values.size()));
        }
    }

    std::string listing = "[Active AB Tests]";
    for (std::size_t i = 0; i < active.size(); ++i) {
        listing += fmt::format("\n{}\t{}", i, active[i] ? active[i]->prefix : std::string());
    }
    log_.Info(listing);
    return active;
}

} // namespace Velkor::HyperCasual
