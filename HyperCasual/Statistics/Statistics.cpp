#include "HyperCasual/Statistics/Statistics.h"

#include <cmath>
#include <fmt/format.h>
#include <stdexcept>

namespace Velkor::Statistics {

namespace {

double EvaluateChecked(const IFunction& func, double x) {
    double y = func.Evaluate(x);
    if (std::isnan(y)) {
        throw std::domain_error(fmt::format("func.Evaluate({}) is NaN", x));
    }
    return y;
}

// Moves x by direction * epsilon, then doubling steps, until |func(x)| < epsilon. With clampAtEpsilon
// the walk stops at epsilon instead of crossing below it.
double Walk(const IFunction& func, double direction, bool clampAtEpsilon, int32_t maxIteration,
            double epsilon) {
    double x = func.NonZeroHintX();
    double step = epsilon;
    for (int32_t iteration = 0; iteration < maxIteration; ++iteration) {
        x += direction * step;
        if (clampAtEpsilon && x < epsilon) {
            return epsilon;
        }
        if (std::abs(EvaluateChecked(func, x)) < epsilon) {
            break;
        }
        step *= 2.0;
    }
    return x;
}

} // namespace

void Statistics::EstimateDistributionDomain(double& minX, double& maxX, const IFunction& func,
                                            int32_t maxIteration, double epsilon) {
    minX = Walk(func, -1.0, func.DomainPositive(), maxIteration, epsilon);
    maxX = Walk(func, +1.0, false, maxIteration, epsilon);
}

} // namespace Velkor::Statistics
