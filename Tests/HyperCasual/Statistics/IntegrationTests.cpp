#include "HyperCasual/Statistics/Integration.h"
#include "Tests/HyperCasual/Statistics/TestFunctions.h"

#include <gtest/gtest.h>
#include <vector>

using StatisticsTesting::CountingFunction;
using StatisticsTesting::NormalDensity;
using Velkor::Statistics::CdfEntry;
using Velkor::Statistics::Integration;

TEST(Integration, LinearFunctionTreeShapes) {
    // f(x) = x on [0, 2]: Simpson is exact, so every tree gives exactly 2 and the running integral at
    // each leaf end is exactly x^2 / 2. The tree shape shows in the leaf count and the evaluations.
    struct Case {
        const char* name;
        int minIteration, maxIteration;
        double epsilon;
        int leaves, tryDivideCalls;
    };
    const Case cases[] = {
        {"halves agree, no split", 0, 10, 0.001, 1, 1},
        {"epsilon 0 splits to maxIteration", 0, 5, 0.0, 32, 31},
        {"minIteration = maxIteration = 3", 3, 3, 0.001, 8, 7},
        {"minIteration 4 capped by maxIteration 2", 4, 2, 0.001, 4, 3},
        {"maxIteration 0 is plain Simpson", 5, 0, 0.0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CountingFunction f([](double x) { return x; });
        std::vector<CdfEntry> cdf{{-1.0, -1.0}}; // replaced, not appended to
        double result =
            Integration::IntegrateAdaptive(f, 0.0, 2.0, c.minIteration, c.maxIteration, c.epsilon, &cdf);
        EXPECT_EQ(result, 2.0);
        EXPECT_EQ(f.evaluations, 3 + 6 * c.tryDivideCalls);
        ASSERT_EQ(cdf.size(), static_cast<size_t>(c.leaves));
        for (size_t k = 0; k < cdf.size(); ++k) {
            double x = 2.0 * static_cast<double>(k + 1) / c.leaves;
            EXPECT_EQ(cdf[k], (CdfEntry{x, x * x / 2.0})) << "entry " << k;
        }
    }
}

TEST(Integration, NormalDensityToTolerance) {
    CountingFunction f(NormalDensity);
    std::vector<CdfEntry> cdf;
    double result = Integration::IntegrateAdaptive(f, -8.0, 8.0, 0, 30, 1e-9, &cdf);
    // epsilon bounds each interval's change under bisection, not the total: the leaves' errors add up.
    EXPECT_NEAR(result, 1.0, 1e-7);

    ASSERT_GT(cdf.size(), 8u);
    EXPECT_EQ(cdf.back().x, 8.0);
    EXPECT_NEAR(cdf.back().cdf, result, 1e-14);
    for (size_t k = 1; k < cdf.size(); ++k) {
        EXPECT_GT(cdf[k].x, cdf[k - 1].x) << k;
        EXPECT_GE(cdf[k].cdf, cdf[k - 1].cdf) << k;
    }
    // Symmetric density: half the mass lies left of 0, which is a leaf end of any bisection tree.
    auto middle = std::find_if(cdf.begin(), cdf.end(), [](const CdfEntry& e) { return e.x == 0.0; });
    ASSERT_NE(middle, cdf.end());
    EXPECT_NEAR(middle->cdf, 0.5, 1e-7);

    // No leaf reaches the depth limit here, so every inner interval made two further TryDivide calls:
    // 1 + 2 * (leaves - 1) calls, six evaluations each, plus three for the whole range.
    int calls = 1 + 2 * (static_cast<int>(cdf.size()) - 1);
    EXPECT_EQ(f.evaluations, 3 + 6 * calls);
}

TEST(Integration, NegativeAreasAreRefinedLikePositiveOnes) {
    // A relative error taken against the signed area would come out negative here and stop the
    // refinement at the plain Simpson estimate (about -1.064).
    CountingFunction density(NormalDensity);
    CountingFunction negated([](double x) { return -NormalDensity(x); });
    EXPECT_NEAR(Integration::IntegrateAdaptive(density, 8.0, -8.0, 0, 30, 1e-9), -1.0, 1e-7);
    EXPECT_NEAR(Integration::IntegrateAdaptive(negated, -8.0, 8.0, 0, 30, 1e-9), -1.0, 1e-7);
}

TEST(Integration, SimpsonRuleIgnoresTheMidpointPosition) {
    EXPECT_EQ(Integration::IntegrateSimpson(1.0, 100.0, 4.0, 1.0, 2.0, 3.0), 3.0 * 12.0 / 6.0);
}
