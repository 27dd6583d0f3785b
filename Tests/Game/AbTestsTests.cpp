/*
 * Checks how A/B test groups become the names the game reads. CreateEntries declares the tests,
 * each with an index and a prefix, and FetchAssigned then turns a device's stored list into the
 * name fields. A stored value counts when it sits at the test's own index and starts with its
 * prefix; otherwise the test's first value applies. Each fetch here follows CreateEntries on the
 * same object.
 */
#include "Engine/Core/Log.h"
#include "Game/AbTests.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/null_sink.h>
#include <spdlog/spdlog.h>

using namespace Tarnwick;

namespace {
struct Tests {
    // Declared before tests, which is built from it, because members are initialised in
    // declaration order.
    Engine::Log log{
        std::make_shared<spdlog::logger>("quiet", std::make_shared<spdlog::sinks::null_sink_mt>())};
    std::vector<std::string> exceptions;
    AbTests tests{log};
    Tests() {
        // The listener captures this, so a copied or moved Tests would leave it writing to the old
        // object.
        log.AddListener([this](const std::string& message, const std::string&, Engine::LogType type) {
            if (type == Engine::LogType::Exception) {
                exceptions.push_back(message);
            }
        });
    }
};
} // namespace

TEST(AbTests, DeclaresTheSixTestsAtIndexesZeroToFive) {
    Tests t;
    const auto active = t.tests.CreateEntries();
    ASSERT_EQ(active.size(), 6u);
    const std::vector<std::string> prefixes = {"LevelTable",     "ControlScheme", "Effect",
                                               "HorizontalMove", "NearMiss",      "SpeedEffect"};
    for (std::size_t i = 0; i < active.size(); ++i) {
        ASSERT_NE(active[i], nullptr);
        EXPECT_EQ(active[i]->index, static_cast<std::int32_t>(i));
        EXPECT_EQ(active[i]->prefix, prefixes[i]);
    }
    EXPECT_EQ(active[2]->values, (std::vector<std::string>{"TrailsOff", "TrailsOn", "TrailsBoldAdaptive"}));
    EXPECT_TRUE(t.exceptions.empty());
}

TEST(AbTests, ADeviceWithoutGroupsPlaysTheFirstValues) {
    Tests t;
    t.tests.CreateEntries();
    EXPECT_EQ(t.tests.LevelTableName, std::nullopt) << "none before the fetch";
    t.tests.FetchAssigned(Velkor::HyperCasual::AbTestValueList(nullptr));
    EXPECT_EQ(t.tests.LevelTableName, "WithSnow");
    EXPECT_EQ(t.tests.ControlSchemeName, "AnywhereV2");
    EXPECT_EQ(t.tests.EffectName, "TrailsOff");
    EXPECT_EQ(t.tests.HorizontalMoveName, "On");
    EXPECT_EQ(t.tests.NearMissName, "Off");
    EXPECT_EQ(t.tests.SpeedEffectName, "Off");
}

TEST(AbTests, ReadsAssignedGroupsByIndexAndPrefix) {
    Tests t;
    t.tests.CreateEntries();
    // Slots line up with indexes 0 to 5. "LevelTable_GW" at 0 loses its prefix and underscore and
    // gives "GW"; "NearMiss_On" at 3 fails the HorizontalMove prefix, and NearMiss itself looks
    // only at the empty slot 4.
    const std::vector<std::string> stored = {
        "LevelTable_GW",          "ControlScheme_AnywhereHybrid", "Effect_Sparkles", "NearMiss_On", "",
        "SpeedEffect_ParticleFew"};
    t.tests.FetchAssigned(Velkor::HyperCasual::AbTestValueList(&stored));
    EXPECT_EQ(t.tests.LevelTableName, "GW");
    EXPECT_EQ(t.tests.ControlSchemeName, "AnywhereHybrid");
    EXPECT_EQ(t.tests.EffectName, "Sparkles") << "an unknown group is passed on as it is";
    EXPECT_EQ(t.tests.HorizontalMoveName, "On") << "index 3 holds another test's value";
    EXPECT_EQ(t.tests.NearMissName, "Off") << "empty slot";
    EXPECT_EQ(t.tests.SpeedEffectName, "ParticleFew");
}
