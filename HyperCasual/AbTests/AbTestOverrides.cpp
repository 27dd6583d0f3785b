/*
 * Lays out group strings by test index, the assigned value first and a forced group written over
 * it.
 */
#include "HyperCasual/AbTests/AbTestOverrides.h"

#include <algorithm>

namespace Velkor::HyperCasual {

std::vector<std::string> OverriddenGroupValues(const AbTestValueList& assigned,
                                               const std::vector<AbTestEntryPtr>& entries,
                                               const AbTestOverrides& overrides) {
    std::vector<std::string> raw;
    for (const AbTestEntryPtr& entry : entries) {
        if (!entry || entry->index < 0) {
            continue;
        }
        const auto index = static_cast<std::size_t>(entry->index);
        // Entries may come in any index order, so the list grows but never shrinks. Index 4 in an
        // empty list makes five strings, the gaps empty.
        raw.resize(std::max(raw.size(), index + 1));
        raw[index] = assigned.GetTestGroupRawValue(entry->index).value_or("");
        for (const auto& [prefix, group] : overrides.groups) {
            if (prefix == entry->prefix) {
                raw[index] = prefix + "_" + group;
            }
        }
    }
    return raw;
}

} // namespace Velkor::HyperCasual
