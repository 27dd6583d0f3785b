#pragma once

namespace Velkor::Statistics {

// One row of a cumulative-distribution table: the integral from the start of the range up to x.
struct CdfEntry {
    double x = 0.0;
    double cdf = 0.0;

    friend bool operator==(const CdfEntry&, const CdfEntry&) = default;
};

} // namespace Velkor::Statistics
