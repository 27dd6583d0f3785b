#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Tarnwick {

// Groups forced for one run (for testing and QA), by test prefix: a scene service the scene driver
// consults when it reads the assigned groups. The stored groups are left as they are.
struct AbTestOverrides {
    // (prefix, group) in the order given; a later pair for the same prefix wins.
    std::vector<std::pair<std::string, std::string>> groups;
};

} // namespace Tarnwick
