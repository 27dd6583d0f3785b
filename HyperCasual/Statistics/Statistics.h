#pragma once

#include "HyperCasual/Statistics/IFunction.h"

#include <cstdint>

namespace Velkor::Statistics {

class Statistics {
public:
    // Walks outwards from func.NonZeroHintX() with steps epsilon, 2 epsilon, 4 epsilon, ... until
    // |func| falls below epsilon or maxIteration probes were made on that side. For a function
    // defined on positive x only, minX never goes below epsilon. Throws std::domain_error when a
    // probe gives not-a-number.
    static void EstimateDistributionDomain(double& minX, double& maxX, const IFunction& func,
                                           int32_t maxIteration, double epsilon);
};

} // namespace Velkor::Statistics
