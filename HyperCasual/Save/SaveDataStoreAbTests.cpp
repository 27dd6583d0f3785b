// The A/B group assignment of SaveDataStore: groups are drawn once per install and kept in the record.
#include "Engine/Core/Random.h"
#include "HyperCasual/Save/SaveDataStore.h"

#include <fmt/format.h>

namespace Velkor::HyperCasual {

// A null or valueless entry adds no group, yet the record is still marked as assigned; the one
// Save after the loop stores the groups and the flag together.
void SaveDataStore::InitializeAbTests(std::span<const AbTestEntryPtr> entries) {
    for (const AbTestEntryPtr& entry : entries) {
        InitializeAbTest(entry.get());
    }
    saveData_.testGroupAssigned = true;
    Save();
}

void SaveDataStore::InitializeAbTest(const AbTestEntry* entry) {
    if (entry == nullptr) {
        return;
    }
    if (entry->values.empty()) {
        log_.Error(fmt::format("SystemService.InitializeAbTest(): Entry has no value. index={} prefix={}",
                               entry->index, entry->prefix));
        return;
    }
    std::vector<std::string>& groups = saveData_.testGroupValues;
    // Padding keeps list positions equal to entry indexes: with one group present and index 3, two
    // empty strings are added and the new group lands at position 3.
    while (static_cast<std::int64_t>(groups.size()) < entry->index) {
        groups.emplace_back();
    }
    // The draw is used unchecked as a position in values, which is why the empty list has to be
    // turned away first.
    const std::int32_t drawn = random_.Range(0, static_cast<std::int32_t>(entry->values.size()));
    groups.push_back(entry->prefix + "_" + entry->values[static_cast<std::size_t>(drawn)]);
}

} // namespace Velkor::HyperCasual
