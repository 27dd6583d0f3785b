#pragma once

#include "HyperCasual/AdKeys/AdKeys.h"

#include <optional>
#include <string>
#include <string_view>

namespace Engine {
class Scene;
}

namespace Tarnwick {

// Tarnwick's identifiers with the ad-mediation and attribution services. They are the game's accounts,
// so they come with the game's configuration (the data resource "AdKeysTarnwick") rather than
// from the code; the game has no purchase and no session-start event, so those tokens stay absent.
class AdKeysTarnwick final : public Velkor::HyperCasual::AdKeys {
public:
    static constexpr std::string_view resourcePath = "AdKeysTarnwick";

    // The configured values, under the names of the properties.
    struct Values {
        std::optional<std::string> MaxInterstitialAdUnitId;
        std::optional<std::string> MaxRewardedAdUnitId;
        std::optional<std::string> MaxBannerAdUnitId;
        std::optional<std::string> AdjustAppToken;
        std::optional<std::string> AdjustEngagementEventToken;
        std::optional<std::string> AdjustLevelEndEventToken;
        std::optional<std::string> AdjustLevelLoopEventToken;
        std::optional<std::string> AdjustLevelStartEventToken;

        template <class V>
        void Fields(V& v) {
            v("MaxInterstitialAdUnitId", MaxInterstitialAdUnitId);
            v("MaxRewardedAdUnitId", MaxRewardedAdUnitId);
            v("MaxBannerAdUnitId", MaxBannerAdUnitId);
            v("AdjustAppToken", AdjustAppToken);
            v("AdjustEngagementEventToken", AdjustEngagementEventToken);
            v("AdjustLevelEndEventToken", AdjustLevelEndEventToken);
            v("AdjustLevelLoopEventToken", AdjustLevelLoopEventToken);
            v("AdjustLevelStartEventToken", AdjustLevelStartEventToken);
        }
    };

    // Every identifier absent.
    AdKeysTarnwick() = default;
    explicit AdKeysTarnwick(Values values) : values_(std::move(values)) {}

    std::optional<std::string> MaxInterstitialAdUnitId() const override {
        return values_.MaxInterstitialAdUnitId;
    }
    std::optional<std::string> MaxRewardedAdUnitId() const override { return values_.MaxRewardedAdUnitId; }
    std::optional<std::string> MaxBannerAdUnitId() const override { return values_.MaxBannerAdUnitId; }
    std::optional<std::string> AdjustAppToken() const override { return values_.AdjustAppToken; }
    std::optional<std::string> AdjustEngagementEventToken() const override {
        return values_.AdjustEngagementEventToken;
    }
    std::optional<std::string> AdjustLevelEndEventToken() const override {
        return values_.AdjustLevelEndEventToken;
    }
    std::optional<std::string> AdjustLevelLoopEventToken() const override {
        return values_.AdjustLevelLoopEventToken;
    }
    std::optional<std::string> AdjustLevelStartEventToken() const override {
        return values_.AdjustLevelStartEventToken;
    }

    // Makes AdKeys::Instantiate(scene) return this class with the configured values, read once here
    // from the scene's resources. A missing or unreadable configuration is logged as an error and
    // leaves every identifier absent: the game then runs without ads and attribution events.
    static void Register(Engine::Scene& scene);

private:
    Values values_;
};

} // namespace Tarnwick
