#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velkor::HyperCasual {

// One A/B test: its position in the stored group list, its name and its possible groups. The first
// value is the group readers assume for an install without a stored group.
class AbTestEntry {
public:
    AbTestEntry(std::int32_t testIndex, std::string testPrefix, std::vector<std::string> groups);

    // An on/off test: "on" first, so an install without a value reads as on.
    static AbTestEntry CreateBool(std::int32_t index, std::string prefix);

    const std::int32_t index;
    const std::string prefix;
    const std::vector<std::string> values;
};

// Entries are immutable and shared by the test set, the system service and the game; an empty
// handle stands for a slot that no test holds.
using AbTestEntryPtr = std::shared_ptr<const AbTestEntry>;

} // namespace Velkor::HyperCasual
