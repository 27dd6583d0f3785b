#pragma once

#include "HyperCasual/AdKeys/AdKeys.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace Engine {
class Scene;
}

namespace Velkor::HyperCasual {

// A game's identifiers as its configuration gives them: a data resource with the properties' names as
// keys. The keys are accounts, not code, so a game ships them as content; an identifier the file
// leaves out stays absent.
struct AdKeyValues {
    std::optional<std::string> MaxInterstitialAdUnitId;
    std::optional<std::string> MaxRewardedAdUnitId;
    std::optional<std::string> MaxBannerAdUnitId;
    std::optional<std::string> AdjustAppToken;
    std::optional<std::string> AdjustEngagementEventToken;
    std::optional<std::string> AdjustLevelEndEventToken;
    std::optional<std::string> AdjustLevelLoopEventToken;
    std::optional<std::string> AdjustLevelStartEventToken;
    std::optional<std::string> AdjustPurchaseEventToken;
    std::optional<std::string> AdjustSessionStartEventToken;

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
        v("AdjustPurchaseEventToken", AdjustPurchaseEventToken);
        v("AdjustSessionStartEventToken", AdjustSessionStartEventToken);
    }
};

// The AdKeys of a game whose identifiers are configured. A game derives its own key class from it
// (so the factory hands out the game's type) and registers it with RegisterFromContent.
class ConfiguredAdKeys : public AdKeys {
public:
    ConfiguredAdKeys() = default;
    explicit ConfiguredAdKeys(AdKeyValues values) : values_(std::move(values)) {}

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
    std::optional<std::string> AdjustPurchaseEventToken() const override {
        return values_.AdjustPurchaseEventToken;
    }
    std::optional<std::string> AdjustSessionStartEventToken() const override {
        return values_.AdjustSessionStartEventToken;
    }

    // The identifiers in the data resource at `resourcePath`, read once from the scene's resources. A
    // missing or unreadable configuration is logged as an error ("<className>: ...") and gives every
    // identifier absent: the game then runs without ads and attribution events.
    static AdKeyValues ReadValues(Engine::Scene& scene, std::string_view resourcePath,
                                  std::string_view className);

    // Makes AdKeys::Instantiate(scene) return `Keys` (a ConfiguredAdKeys constructible from the values)
    // with the identifiers configured at `resourcePath`.
    template <class Keys>
    static void RegisterFromContent(Engine::Scene& scene, std::string_view resourcePath,
                                    std::string_view className) {
        AdKeyValues values = ReadValues(scene, resourcePath, className);
        AdKeys::Register(scene, [values] { return std::unique_ptr<AdKeys>(std::make_unique<Keys>(values)); });
    }

private:
    AdKeyValues values_;
};

} // namespace Velkor::HyperCasual
