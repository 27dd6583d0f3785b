/*
 * Checks which ad keys AdKeys::Instantiate hands out and what is logged when they are missing.
 * AdKeysTarnwick::Register reads a JSON configuration from the content directory and makes
 * Instantiate return the game's class for that scene. A missing or misspelt configuration is
 * reported during Register, while an absent registration is reported by Instantiate. Keys without
 * a value come back as empty optionals, so callers must test them before use.
 */
#include "Engine/Runtime/TestRuntime.h"
#include "Game/AdKeysTarnwick.h"
#include "Tests/HyperCasual/TestSupport/HyperCasualFakes.h"
#include "Tests/Support/TempDirectory.h"

#include <fstream>
#include <gtest/gtest.h>
#include <regex>

using namespace Tarnwick;

namespace {

// Runs the action and returns the messages logged as errors meanwhile, in order; other log types
// are ignored.
std::vector<std::string> Errors(Engine::Scene& scene, const std::function<void()>& action) {
    std::vector<std::string> errors;
    const auto id = scene.log().AddListener(
        [&errors](const std::string& message, const std::string&, Engine::LogType type) {
            if (type == Engine::LogType::Error) {
                errors.push_back(message);
            }
        });
    action();
    // The listener holds a reference to the local errors, and the scene's log outlives this call,
    // so it has to be removed before returning.
    scene.log().RemoveListener(id);
    return errors;
}

} // namespace

TEST(AdKeysTarnwick, InstantiateReturnsTheGamesKeysOfTheirShapesFromItsConfiguration) {
    Engine::TestRuntime runtime;
    AdKeysTarnwick::Register(runtime.scene());
    const auto keys = Velkor::HyperCasual::AdKeys::Instantiate(runtime.scene());
    ASSERT_NE(dynamic_cast<const AdKeysTarnwick*>(keys.get()), nullptr);

    // regex_match must cover the whole string, so these patterns fix the length as well as the
    // characters: an ID of 15 or 17 hex digits fails.
    const std::regex unit("[0-9a-f]{16}");
    const std::regex appToken("[0-9a-z]{12}");
    const std::regex eventToken("[0-9a-z]{6}");
    for (const auto& id :
         {keys->MaxInterstitialAdUnitId(), keys->MaxRewardedAdUnitId(), keys->MaxBannerAdUnitId()}) {
        ASSERT_TRUE(id.has_value());
        EXPECT_TRUE(std::regex_match(*id, unit)) << *id;
    }
    ASSERT_TRUE(keys->AdjustAppToken().has_value());
    EXPECT_TRUE(std::regex_match(*keys->AdjustAppToken(), appToken));
    for (const auto& token : {keys->AdjustEngagementEventToken(), keys->AdjustLevelEndEventToken(),
                              keys->AdjustLevelLoopEventToken(), keys->AdjustLevelStartEventToken()}) {
        ASSERT_TRUE(token.has_value());
        EXPECT_TRUE(std::regex_match(*token, eventToken)) << *token;
    }
    // These two have no value in the shipped configuration, and an absent key reads as an empty
    // optional, not as an empty string.
    EXPECT_FALSE(keys->AdjustPurchaseEventToken().has_value());
    EXPECT_FALSE(keys->AdjustSessionStartEventToken().has_value());

    // A second call builds a separate object with the same values, so callers own what they get
    // and share no instance.
    const auto other = Velkor::HyperCasual::AdKeys::Instantiate(runtime.scene());
    EXPECT_NE(other.get(), keys.get());
    EXPECT_EQ(other->MaxInterstitialAdUnitId(), keys->MaxInterstitialAdUnitId());
    EXPECT_EQ(other->AdjustLevelLoopEventToken(), keys->AdjustLevelLoopEventToken());
}

TEST(AdKeysTarnwick, WithoutItsConfigurationTheGameRunsWithoutKeysAndSaysSo) {
    const TestSupport::TempDirectory content;
    Engine::TestRuntime runtime({.contentDirectory = content.path()});
    // Only Register runs inside Errors, which pins the report to registration. The class is
    // registered all the same, as the cast below shows.
    const auto errors = Errors(runtime.scene(), [&] { AdKeysTarnwick::Register(runtime.scene()); });
    EXPECT_EQ(errors, std::vector<std::string>{"AdKeysTarnwick: no configuration at AdKeysTarnwick"});
    const auto keys = Velkor::HyperCasual::AdKeys::Instantiate(runtime.scene());
    ASSERT_NE(dynamic_cast<const AdKeysTarnwick*>(keys.get()), nullptr);
    EXPECT_FALSE(keys->MaxInterstitialAdUnitId().has_value());
    EXPECT_FALSE(keys->AdjustAppToken().has_value());

    // The temporary stream closes at the end of this statement, so the file is complete before the
    // next runtime reads it. The key ends in "ID" where the accessor has "Id", and that difference
    // in case is enough to be reported.
    std::ofstream(content.path() / "AdKeysTarnwick.json") << R"({"MaxBannerAdUnitID": "x"})";
    Engine::TestRuntime misspelt({.contentDirectory = content.path()});
    const auto reported = Errors(misspelt.scene(), [&] { AdKeysTarnwick::Register(misspelt.scene()); });
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_NE(reported[0].find("MaxBannerAdUnitID"), std::string::npos) << reported[0];
}

TEST(AdKeys, WithoutARegisteredKeyClassEachInstantiateLogsAndGivesTheBase) {
    Engine::TestRuntime runtime;
    std::unique_ptr<Velkor::HyperCasual::AdKeys> keys;
    const auto errors = Errors(runtime.scene(), [&] {
        keys = Velkor::HyperCasual::AdKeys::Instantiate(runtime.scene());
        // The result is dropped on purpose: the call is here for its log entry, making two errors
        // for two calls.
        Velkor::HyperCasual::AdKeys::Instantiate(runtime.scene());
    });
    EXPECT_EQ(errors, std::vector<std::string>(2, "AdKeys の派生クラスが見当たりません。"));
    // typeid of the dereferenced pointer gives the dynamic type, so this demands exactly the base
    // class, where a dynamic_cast would accept a derived one too.
    EXPECT_EQ(typeid(*keys), typeid(Velkor::HyperCasual::AdKeys));
    EXPECT_FALSE(keys->MaxInterstitialAdUnitId().has_value());
}
