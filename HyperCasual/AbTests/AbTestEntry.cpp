/*
 * Builds test entries from strings and groups taken by value and moved into const members, so an
 * entry can't be altered after construction.
 */
#include "HyperCasual/AbTests/AbTestEntry.h"

#include <utility>

namespace Velkor::HyperCasual {

AbTestEntry::AbTestEntry(std::int32_t testIndex, std::string testPrefix, std::vector<std::string> groups)
    : index(testIndex), prefix(std::move(testPrefix)), values(std::move(groups)) {}

AbTestEntry AbTestEntry::CreateBool(std::int32_t index, std::string prefix) {
    return AbTestEntry(index, std::move(prefix), {"on", "off"});
}

} // namespace Velkor::HyperCasual
