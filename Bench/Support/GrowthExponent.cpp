/*
 * Estimates how running time grows with problem size. The reporter collects one point per measured
 * run under its family name while the benchmarks run, and fits a line to the logarithms of the
 * points once the report is complete.
 */
#include "Bench/Support/GrowthExponent.h"

#include <cmath>
#include <fmt/format.h>
#include <limits>

namespace TestSupport {

double GrowthExponent(const std::vector<std::pair<double, double>>& sizesAndTimes) {
    double sumX = 0.0;
    double sumY = 0.0;
    double sumXX = 0.0;
    double sumXY = 0.0;
    double count = 0.0;
    for (const auto& [size, time] : sizesAndTimes) {
        // A logarithm needs a positive argument, so such points are left out of the count as well.
        if (size <= 0.0 || time <= 0.0) {
            continue;
        }
        const double x = std::log(size);
        const double y = std::log(time);
        sumX += x;
        sumY += y;
        sumXX += x * x;
        sumXY += x * y;
        count += 1.0;
    }
    // Zero when the sizes are all equal, which leaves no slope to fit.
    const double spread = count * sumXX - sumX * sumX;
    if (count < 2.0 || spread <= 0.0) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    // The least-squares slope. For (10, 1) and (100, 100), with L = ln 10, spread is 10L² - 9L² =
    // L² and the numerator 8L² - 6L² = 2L², so the exponent is 2.
    return (count * sumXY - sumX * sumY) / spread;
}

void GrowthReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        // Aggregates such as means would enter the same measurements twice, so only plain
        // iterations count.
        if (run.run_type == Run::RT_Iteration && !run.error_occurred && run.complexity_n > 0) {
            // CPU time, which other work on a shared machine disturbs least; a family that times itself
            // (manual time) reports its own times as real time.
            const bool manual = run.run_name.time_type == "manual_time";
            sweeps_[run.run_name.function_name].emplace_back(static_cast<double>(run.complexity_n),
                                                             manual ? run.GetAdjustedRealTime()
                                                                    : run.GetAdjustedCPUTime());
        }
    }
}

void GrowthReporter::Finalize() {
    ConsoleReporter::Finalize();
    for (const auto& [family, points] : sweeps_) {
        if (points.size() < 2) {
            continue;
        }
        // The goals read the growth from n = 100 on, where fixed costs per run no longer weigh.
        std::vector<std::pair<double, double>> fromHundred;
        for (const auto& point : points) {
            if (point.first >= kGoalSweepStart) {
                fromHundred.push_back(point);
            }
        }
        GetOutputStream() << fmt::format("{}: growth exponent {:.2f} over n = {} .. {}", family,
                                         GrowthExponent(points), points.front().first, points.back().first);
        // Skipped when no point was dropped, since the same number would print twice. Sizes 10,
        // 100, 1000 and 10000 give both figures.
        if (fromHundred.size() >= 2 && fromHundred.size() < points.size()) {
            GetOutputStream() << fmt::format(", {:.2f} over n = {} .. {}", GrowthExponent(fromHundred),
                                             fromHundred.front().first, fromHundred.back().first);
        }
        GetOutputStream() << "\n";
    }
}

} // namespace TestSupport
