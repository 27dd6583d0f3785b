/*
 * Checks the search for a finite range outside which a function counts as negligible, and the
 * adaptive integral that runs over that range. The walk starts at the function's hint and doubles
 * its step on each side, starting with epsilon. The range comes back through two reference
 * arguments, so their earlier values don't matter.
 */
#include "HyperCasual/Statistics/Integration.h"
#include "HyperCasual/Statistics/Statistics.h"
#include "Tests/HyperCasual/Statistics/TestFunctions.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <stdexcept>

using StatisticsTesting::CountingFunction;
using StatisticsTesting::NormalDensity;
using Velkor::Statistics::Integration;
using Velkor::Statistics::Statistics;

TEST(EstimateDistributionDomain, WalksOutUntilTheFunctionIsNegligible) {
    CountingFunction f(NormalDensity, 0.0);
    double minX = 0.0;
    double maxX = 0.0;
    Statistics::EstimateDistributionDomain(minX, maxX, f, 64, 1e-9);
    EXPECT_EQ(minX, -maxX);
    EXPECT_LT(NormalDensity(maxX), 1e-9);
    // The step before the last one was still inside: the last step doubled it.
    double previous = 1e-9 * (std::exp2(std::log2(maxX / 1e-9 + 1.0) - 1.0) - 1.0);
    // After n steps the offset is epsilon * (2^n - 1), so log2(maxX / epsilon + 1) gives n back,
    // and one step fewer gives the previous probe.
    EXPECT_GE(NormalDensity(previous), 1e-9);
}

TEST(EstimateDistributionDomain, StopsAfterMaxIterationProbesPerSide) {
    CountingFunction constant([](double) { return 1.0; }, 10.0);
    double minX = 0.0;
    double maxX = 0.0;
    Statistics::EstimateDistributionDomain(minX, maxX, constant, 3, 0.5);
    // Steps of 0.5, 1 and 2 add up to 3.5 on each side.
    EXPECT_EQ(minX, 10.0 - 3.5);
    EXPECT_EQ(maxX, 10.0 + 3.5);
    EXPECT_EQ(constant.evaluations, 6);

    // With no probes allowed both ends fall back to the hint, overwriting 6.5 and 13.5.
    Statistics::EstimateDistributionDomain(minX, maxX, constant, 0, 0.5);
    EXPECT_EQ(minX, 10.0);
    EXPECT_EQ(maxX, 10.0);
}

TEST(EstimateDistributionDomain, PositiveDomainStopsAtEpsilon) {
    // Undefined at and below zero: the clamp must stop the walk before it gets there.
    CountingFunction exponential(
        [](double x) { return x > 0.0 ? std::exp(-x) : std::numeric_limits<double>::quiet_NaN(); }, 1.0,
        true);
    double minX = 0.0;
    double maxX = 0.0;
    Statistics::EstimateDistributionDomain(minX, maxX, exponential, 64, 1e-3);
    // Nine steps down from 1 reach 1 - 0.511 = 0.489; a tenth would land at -0.023, so the end is
    // clamped to epsilon.
    EXPECT_EQ(minX, 1e-3);
    EXPECT_LT(std::exp(-maxX), 1e-3);

    double total = Integration::IntegrateAdaptive(exponential, 64, 1e-3, 0, 30);
    // Cutting off both ends loses about 0.001 on the left and less than 0.001 on the right, well
    // within the tolerance.
    EXPECT_NEAR(total, 1.0, 1e-2);
}

TEST(EstimateDistributionDomain, NotANumberNamesTheProbe) {
    CountingFunction broken([](double) { return std::numeric_limits<double>::quiet_NaN(); }, 0.5);
    try {
        Integration::IntegrateAdaptive(broken, 10, 0.25, 0, 10);
        FAIL() << "expected an exception";
    } catch (const std::domain_error& e) {
        // 0.25 is the hint 0.5 minus the first step, so the left side is probed first; the right
        // would name 0.75.
        EXPECT_STREQ(e.what(), "func.Evaluate(0.25) is NaN");
    }
}
