#pragma once

#include "HyperCasual/Statistics/CdfEntry.h"
#include "HyperCasual/Statistics/IFunction.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Velkor::Statistics {

// Adaptive Simpson integration over a tree of bisected intervals. Stateless; safe on any thread as
// long as the function is.
class Integration {
public:
    // The integral of func from xMin to xMax. The range is bisected at least minIteration levels deep
    // and at most maxIteration levels deep; in between an interval is split while its Simpson estimate
    // changes under bisection by epsilon or more relative to (1 + |estimate|). When cdfOut is given it
    // is replaced by one entry per leaf interval, in increasing order along the range: the leaf's end
    // point and the running integral up to it.
    static double IntegrateAdaptive(const IFunction& func, double xMin, double xMax, int32_t minIteration,
                                    int32_t maxIteration, double epsilon,
                                    std::vector<CdfEntry>* cdfOut = nullptr);

    // As above on the range found by Statistics::EstimateDistributionDomain (domainEstimateIteration
    // probes per side, the same epsilon).
    static double IntegrateAdaptive(const IFunction& func, int32_t domainEstimateIteration, double epsilon,
                                    int32_t minIteration, int32_t maxIteration,
                                    std::vector<CdfEntry>* cdfOut = nullptr);

    // Simpson's rule on [x0, x2]; x1 is the midpoint by contract and does not enter the formula.
    static double IntegrateSimpson(double x0, double x1, double x2, double y0, double y1, double y2);

private:
    struct Interval {
        double x0, x1, x2;
        double y0, y1, y2;
        // Simpson's rule for a leaf, the sum of the children's areas for an inner interval.
        double area;
        // Positions of the halves in the interval list; -1 for a leaf.
        int32_t leftIndex, rightIndex;

        // Evaluates func at the start, midpoint and end, in that order.
        Interval(double xBegin, double xEnd, const IFunction& func);

        bool IsLeaf() const { return leftIndex < 0; }
        std::string ToString() const;
    };

    static void TryDivide(std::vector<Interval>& intervals, int32_t index, int32_t minIteration,
                          int32_t maxIteration, double epsilon, const IFunction& func, int32_t depth);
    static void WriteCdf(const std::vector<Interval>& intervals, std::vector<CdfEntry>& cdfOut);
};

} // namespace Velkor::Statistics
