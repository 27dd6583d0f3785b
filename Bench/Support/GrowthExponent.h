#pragma once

#include <benchmark/benchmark.h>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace TestSupport {

// The object counts a size sweep runs at.
inline void SweepSizes(benchmark::internal::Benchmark* family) {
    family->Arg(10)->Arg(100)->Arg(1000)->Arg(10000);
}

// Where the growth goals start reading a sweep: below it, per-run costs hide the growth.
inline constexpr double kGoalSweepStart = 100.0;

// The exponent k of time ≈ c·n^k that fits the points (n, time) best in the least-squares sense on
// log-log axes: 1 is linear growth, 2 quadratic. Needs two distinct sizes; NaN otherwise.
double GrowthExponent(const std::vector<std::pair<double, double>>& sizesAndTimes);

// The console report, followed by one line per size sweep with its growth exponent (of CPU time, or
// of the manual time of a family that times itself). A sweep is a family whose runs set their size
// with `state.SetComplexityN(n)`.
class GrowthReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    std::map<std::string, std::vector<std::pair<double, double>>> sweeps_;
};

} // namespace TestSupport
