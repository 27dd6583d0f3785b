#pragma once

#include "HyperCasual/AbTests/AbTestEntry.h"
#include "HyperCasual/AbTests/AbTestValueList.h"

#include <string>
#include <utility>
#include <vector>

namespace Velkor::HyperCasual {

// Groups forced for one run (for testing and QA, e.g. a command line's --ab Prefix=Group), by test
// prefix: a scene service a game's driver consults when it reads the assigned groups. The stored
// groups are left as they are.
struct AbTestOverrides {
    // (prefix, group) in the order given; a later pair for the same prefix wins.
    std::vector<std::pair<std::string, std::string>> groups;
};

// The raw group values of `entries` (by index) as assigned, with the forced groups put in their place
// ("<prefix>_<group>"). View them through AbTestValueList(&values).
std::vector<std::string> OverriddenGroupValues(const AbTestValueList& assigned,
                                               const std::vector<AbTestEntryPtr>& entries,
                                               const AbTestOverrides& overrides);

} // namespace Velkor::HyperCasual
