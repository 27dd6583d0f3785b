#include "HyperCasual/Statistics/Integration.h"

#include "HyperCasual/Statistics/Statistics.h"

#include <cmath>
#include <fmt/format.h>

namespace Velkor::Statistics {

Integration::Interval::Interval(double xBegin, double xEnd, const IFunction& func)
    : x0(xBegin), x1((xBegin + xEnd) * 0.5), x2(xEnd), y0(func.Evaluate(x0)), y1(func.Evaluate(x1)),
      y2(func.Evaluate(x2)), area(IntegrateSimpson(x0, x1, x2, y0, y1, y2)), leftIndex(-1), rightIndex(-1) {}

std::string Integration::Interval::ToString() const {
    return fmt::format("Interval({},{},{}) y({},{},{}) area={} left={} right={}", x0, x1, x2, y0, y1, y2,
                       area, leftIndex, rightIndex);
}

double Integration::IntegrateSimpson(double x0, double /*x1*/, double x2, double y0, double y1, double y2) {
    return (x2 - x0) * (y0 + 4.0 * y1 + y2) / 6.0;
}

double Integration::IntegrateAdaptive(const IFunction& func, double xMin, double xMax, int32_t minIteration,
                                      int32_t maxIteration, double epsilon, std::vector<CdfEntry>* cdfOut) {
    std::vector<Interval> intervals;
    intervals.emplace_back(xMin, xMax, func);
    if (maxIteration >= 1) {
        TryDivide(intervals, 0, minIteration, maxIteration, epsilon, func, 0);
    }
    double result = intervals[0].area;
    if (cdfOut != nullptr) {
        WriteCdf(intervals, *cdfOut);
    }
    return result;
}

double Integration::IntegrateAdaptive(const IFunction& func, int32_t domainEstimateIteration, double epsilon,
                                      int32_t minIteration, int32_t maxIteration,
                                      std::vector<CdfEntry>* cdfOut) {
    double xMin = 0.0;
    double xMax = 0.0;
    Statistics::EstimateDistributionDomain(xMin, xMax, func, domainEstimateIteration, epsilon);
    return IntegrateAdaptive(func, xMin, xMax, minIteration, maxIteration, epsilon, cdfOut);
}

void Integration::TryDivide(std::vector<Interval>& intervals, int32_t index, int32_t minIteration,
                            int32_t maxIteration, double epsilon, const IFunction& func, int32_t depth) {
    // Both halves are built before the decision, so every call costs six evaluations.
    Interval left(intervals[index].x0, intervals[index].x1, func);
    Interval right(intervals[index].x1, intervals[index].x2, func);
    double parentArea = intervals[index].area;
    // Relative to the magnitude of the estimate: a negative area (a negative function or a reversed
    // range) must not turn the error negative and stop the refinement early.
    double error = std::abs(parentArea - (left.area + right.area)) / (std::abs(parentArea) + 1.0);
    bool divide = depth < minIteration || (error >= epsilon && depth < maxIteration);
    if (!divide) {
        return;
    }

    // Work by position: appending may move the list, so no reference is held across it.
    auto n = static_cast<int32_t>(intervals.size());
    intervals.push_back(left);
    intervals.push_back(right);
    intervals[index].leftIndex = n;
    intervals[index].rightIndex = n + 1;
    if (depth + 1 < maxIteration) {
        TryDivide(intervals, n, minIteration, maxIteration, epsilon, func, depth + 1);
        TryDivide(intervals, n + 1, minIteration, maxIteration, epsilon, func, depth + 1);
    }
    intervals[index].area = intervals[n].area + intervals[n + 1].area;
}

void Integration::WriteCdf(const std::vector<Interval>& intervals, std::vector<CdfEntry>& cdfOut) {
    cdfOut.clear();
    double sum = 0.0;
    std::vector<int32_t> stack{0};
    while (!stack.empty()) {
        const Interval& interval = intervals[stack.back()];
        stack.pop_back();
        if (interval.IsLeaf()) {
            sum += interval.area;
            cdfOut.push_back(CdfEntry{interval.x2, sum});
        } else {
            // Right first so that the left half comes off the stack first.
            stack.push_back(interval.rightIndex);
            stack.push_back(interval.leftIndex);
        }
    }
}

} // namespace Velkor::Statistics
