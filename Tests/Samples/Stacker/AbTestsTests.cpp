/*
 * Checks that the sample declares one test, BlockSpeed, and turns the player's assigned group into
 * a speed name, falling back to the first value.
 */
#include "Engine/Core/Log.h"
#include "Samples/Stacker/Game/AbTests.h"

#include <gtest/gtest.h>

namespace Stacker {
namespace {

TEST(StackerAbTests, DeclaresTheBlockSpeedTestAndReadsItsAssignedGroup) {
    Engine::Log log;
    AbTests tests(log);
    const auto entries = tests.CreateEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0]->index, 0);
    EXPECT_EQ(entries[0]->prefix, "BlockSpeed");
    EXPECT_EQ(entries[0]->values, (std::vector<std::string>{"Slow", "Fast"}));

    // A group is named by prefix, underscore and value, so this one selects Fast.
    const std::vector<std::string> fast{"BlockSpeed_Fast"};
    tests.FetchAssigned(Velkor::HyperCasual::AbTestValueList(&fast));
    EXPECT_EQ(tests.blockSpeedName, "Fast");
    const std::vector<std::string> none;
    tests.FetchAssigned(Velkor::HyperCasual::AbTestValueList(&none));
    EXPECT_EQ(tests.blockSpeedName, "Slow") << "the first value without an assigned group";
}

} // namespace
} // namespace Stacker
