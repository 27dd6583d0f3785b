// The cut of a dropped block and the slide, as tables of cases.
#include "Samples/Stacker/Game/StackLogic.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace Stacker {
namespace {

// A footprint is the block seen from above, so the second component of centre and size, named y in
// the vector, holds world z and depth.
Footprint Box(float x, float z, float width, float depth) {
    return Footprint{{x, z}, {width, depth}};
}

struct CutCase {
    // Also becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    std::string name;
    Footprint below;
    Footprint moving;
    Axis axis;
    bool placed;
    bool perfect;
    Footprint kept;
    // Expected in the order Cut returns them: the minus side comes before the plus side when both
    // are cut.
    std::vector<Footprint> fallen;
};

// GoogleTest finds this by the argument's type and prints the case's name in place of its raw
// bytes.
void PrintTo(const CutCase& c, std::ostream* out) {
    *out << c.name;
}

class CutTable : public testing::TestWithParam<CutCase> {};

void ExpectNear(const Footprint& actual, const Footprint& expected, const char* what) {
    EXPECT_NEAR(actual.center.x, expected.center.x, 1e-5f) << what;
    EXPECT_NEAR(actual.center.y, expected.center.y, 1e-5f) << what;
    EXPECT_NEAR(actual.size.x, expected.size.x, 1e-5f) << what;
    EXPECT_NEAR(actual.size.y, expected.size.y, 1e-5f) << what;
}

TEST_P(CutTable, KeepsTheOverlapAndCutsWhatOverhangs) {
    const CutCase& c = GetParam();
    // The last argument is the tolerance within which a drop counts as perfect: an offset of 0.06
    // snaps, 0.12 is cut.
    const CutResult result = Cut(c.below, c.moving, c.axis, 0.1f);
    EXPECT_EQ(result.placed, c.placed);
    EXPECT_EQ(result.perfect, c.perfect);
    // A miss keeps nothing, so kept is compared only for placed blocks.
    if (c.placed) {
        ExpectNear(result.kept, c.kept, "kept");
    }
    // Must stop the test on a mismatch, as the loop indexes both lists by the expected count.
    ASSERT_EQ(result.fallen.size(), c.fallen.size());
    for (std::size_t i = 0; i < c.fallen.size(); ++i) {
        ExpectNear(result.fallen[i], c.fallen[i], "fallen");
    }
}

// Reaches from -1.5 to 1.5 on both axes, the cutting edges for the cases that drop onto it.
const Footprint base = Box(0.0f, 0.0f, 3.0f, 3.0f);

INSTANTIATE_TEST_SUITE_P(
    Drops, CutTable,
    testing::Values(CutCase{"DeadCentreIsPerfect", base, base, Axis::X, true, true, base, {}},
                    CutCase{"WithinTheToleranceSnapsOntoTheBlockBelow",
                            base,
                            Box(0.06f, 0.0f, 3.0f, 3.0f),
                            Axis::X,
                            true,
                            true,
                            base,
                            {}},
                    CutCase{"OverhangOnThePlusSideFallsAway",
                            base,
                            Box(1.0f, 0.0f, 3.0f, 3.0f),
                            Axis::X,
                            true,
                            false,
                            Box(0.5f, 0.0f, 2.0f, 3.0f),
                            {Box(2.0f, 0.0f, 1.0f, 3.0f)}},
                    CutCase{"OverhangOnTheMinusSideAlongZ",
                            base,
                            Box(0.0f, -0.75f, 3.0f, 3.0f),
                            Axis::Z,
                            true,
                            false,
                            Box(0.0f, -0.375f, 3.0f, 2.25f),
                            {Box(0.0f, -1.875f, 3.0f, 0.75f)}},
                    CutCase{"JustPastTheToleranceCutsASliver",
                            base,
                            Box(-0.12f, 0.0f, 3.0f, 3.0f),
                            Axis::X,
                            true,
                            false,
                            Box(-0.06f, 0.0f, 2.88f, 3.0f),
                            {Box(-1.56f, 0.0f, 0.12f, 3.0f)}},
                    CutCase{"OnANarrowedStackTheCutIsOfTheNarrowTop",
                            Box(0.5f, 0.0f, 2.0f, 3.0f),
                            Box(-0.5f, 0.0f, 2.0f, 3.0f),
                            Axis::X,
                            true,
                            false,
                            Box(0.0f, 0.0f, 1.0f, 3.0f),
                            {Box(-1.0f, 0.0f, 1.0f, 3.0f)}},
                    CutCase{"AWiderBlockLosesBothSides",
                            Box(0.0f, 0.0f, 1.0f, 3.0f),
                            Box(0.0f, 0.0f, 3.0f, 3.0f),
                            Axis::X,
                            true,
                            false,
                            Box(0.0f, 0.0f, 1.0f, 3.0f),
                            {Box(-1.0f, 0.0f, 1.0f, 3.0f), Box(1.0f, 0.0f, 1.0f, 3.0f)}},
                    CutCase{"ClearOfTheStackIsAMissAndFallsWhole",
                            base,
                            Box(3.5f, 0.0f, 3.0f, 3.0f),
                            Axis::X,
                            false,
                            false,
                            {},
                            {Box(3.5f, 0.0f, 3.0f, 3.0f)}},
                    CutCase{"TouchingEdgesAreAMiss",
                            base,
                            Box(0.0f, -3.0f, 3.0f, 3.0f),
                            Axis::Z,
                            false,
                            false,
                            {},
                            {Box(0.0f, -3.0f, 3.0f, 3.0f)}}),
    [](const testing::TestParamInfo<CutCase>& param) { return param.param.name; });

struct SlideCase {
    float travel;
    float offset;
};

void PrintTo(const SlideCase& c, std::ostream* out) {
    *out << "travel " << c.travel;
}

class SlideTable : public testing::TestWithParam<SlideCase> {};

// The second argument is the end of the slide, so offsets run from -4 to 4 and a full round trip
// takes 16 of travel.
TEST_P(SlideTable, GoesOutAndBackBetweenTheEnds) {
    EXPECT_NEAR(SlideOffset(GetParam().travel, 4.0f), GetParam().offset, 1e-5f) << GetParam().travel;
}

// Travel 11 goes 8 to the far end and 3 back, giving 4 - 3 = 1; 18 is one round trip plus 2,
// giving -2. Negative travel stays at the starting end, where mirroring -5 would have given 1.
INSTANTIATE_TEST_SUITE_P(Travel, SlideTable,
                         testing::Values(SlideCase{0.0f, -4.0f}, SlideCase{3.0f, -1.0f},
                                         SlideCase{8.0f, 4.0f}, SlideCase{11.0f, 1.0f},
                                         SlideCase{16.0f, -4.0f}, SlideCase{18.0f, -2.0f},
                                         SlideCase{-5.0f, -4.0f}));

} // namespace
} // namespace Stacker
