#pragma once

#include "HyperCasual/AdKeys/AdKeys.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace Engine {
class Scene;
}

namespace Stacker {

// Stacker's accounts with the ad-mediation and attribution services, read from its own content (the
// data resource "AdKeysStacker"). It has no rewarded ads, purchases or loop event: those stay absent.
class AdKeysStacker final : public Velkor::AdKeys {
public:
    static constexpr std::string_view resourcePath = "AdKeysStacker";

    struct Values {
        std::optional<std::string> MaxInterstitialAdUnitId;
        std::optional<std::string> MaxBannerAdUnitId;
        std::optional<std::string> AdjustAppToken;
        std::optional<std::string> AdjustSessionStartEventToken;
        std::optional<std::string> AdjustLevelStartEventToken;
        std::optional<std::string> AdjustLevelEndEventToken;

        template <class V>
        void Fields(V& v) {
            v("MaxInterstitialAdUnitId", MaxInterstitialAdUnitId);
            v("MaxBannerAdUnitId", MaxBannerAdUnitId);
            v("AdjustAppToken", AdjustAppToken);
            v("AdjustSessionStartEventToken", AdjustSessionStartEventToken);
            v("AdjustLevelStartEventToken", AdjustLevelStartEventToken);
            v("AdjustLevelEndEventToken", AdjustLevelEndEventToken);
        }
    };

    AdKeysStacker() = default;
    explicit AdKeysStacker(Values values) : values_(std::move(values)) {}

    std::optional<std::string> MaxInterstitialAdUnitId() const override {
        return values_.MaxInterstitialAdUnitId;
    }
    std::optional<std::string> MaxBannerAdUnitId() const override { return values_.MaxBannerAdUnitId; }
    std::optional<std::string> AdjustAppToken() const override { return values_.AdjustAppToken; }
    std::optional<std::string> AdjustSessionStartEventToken() const override {
        return values_.AdjustSessionStartEventToken;
    }
    std::optional<std::string> AdjustLevelStartEventToken() const override {
        return values_.AdjustLevelStartEventToken;
    }
    std::optional<std::string> AdjustLevelEndEventToken() const override {
        return values_.AdjustLevelEndEventToken;
    }

    // Makes AdKeys::Instantiate(scene) give this class with the configured values, read once here.
    // A missing or broken configuration is logged as an error and leaves every identifier absent.
    static void Register(Engine::Scene& scene);

private:
    Values values_;
};

} // namespace Stacker
