#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Sdk {

enum class AdFormat { Interstitial, Rewarded, Banner };

std::string_view AdFormatName(AdFormat format);

// What the mediation layer tells about one ad: which unit and network served it, the placement it was
// shown with and what the impression earned (USD).
struct AdInfo {
    std::string adUnitIdentifier;
    AdFormat format = AdFormat::Interstitial;
    std::string networkName;
    std::string placement;
    std::string creativeIdentifier;
    double revenue = 0.0;
};

struct AdError {
    std::int32_t code = 0;
    std::string message;
};

struct AdReward {
    std::string label;
    std::int32_t amount = 0;
};

enum class AdNotificationKind {
    BannerLoaded,
    BannerClicked,
    BannerRevenuePaid,
    InterstitialLoadFailed,
    InterstitialDisplayFailed,
    InterstitialHidden,
    InterstitialClicked,
    InterstitialRevenuePaid,
    RewardedLoadFailed,
    RewardedDisplayFailed,
    RewardedHidden,
    RewardedClicked,
    RewardedRevenuePaid,
    RewardedRewardReceived,
};

// One notification: the unit it is about, the ad's information, and the error (load and display
// failures) or the reward (reward received) where the kind has one.
struct AdNotification {
    AdNotificationKind kind = AdNotificationKind::BannerLoaded;
    std::string adUnitIdentifier;
    AdInfo info;
    std::optional<AdError> error;
    std::optional<AdReward> reward;
};

using AdHandler = std::function<void(const AdNotification&)>;
using AdSubscriptionId = std::uint64_t;

// What the mediation service knows about the device once initialised.
struct AdSdkConfiguration {
    // ISO 3166 code of the country the service places the device in; none when it could not tell.
    std::optional<std::string> countryCode;
};

enum class BannerPosition { TopCenter, BottomCenter };

// An ad-mediation service: initialised once, it loads and shows full-screen interstitial and rewarded
// ads and a banner per ad unit and reports what happens to them through notifications, which are
// always delivered on the main thread (handlers may subscribe and unsubscribe while one runs).
// Loads and shows of a unit before initialisation has finished fail.
class IAdMediation {
public:
    virtual ~IAdMediation() = default;

    // Starts initialisation; throws std::runtime_error when the service cannot start at all.
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;
    // None before initialisation has finished.
    virtual std::optional<AdSdkConfiguration> GetSdkConfiguration() const = 0;

    virtual AdSubscriptionId Subscribe(AdNotificationKind kind, AdHandler handler) = 0;
    virtual void Unsubscribe(AdSubscriptionId id) = 0;

    virtual void CreateBanner(const std::string& adUnitIdentifier, BannerPosition position) = 0;
    // Colour components in 0..1.
    virtual void SetBannerBackgroundColor(const std::string& adUnitIdentifier, float red, float green,
                                          float blue, float alpha) = 0;
    virtual void ShowBanner(const std::string& adUnitIdentifier) = 0;
    virtual void HideBanner(const std::string& adUnitIdentifier) = 0;

    virtual void LoadInterstitial(const std::string& adUnitIdentifier) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnitIdentifier) const = 0;
    virtual void ShowInterstitial(const std::string& adUnitIdentifier,
                                  const std::optional<std::string>& placement,
                                  const std::optional<std::string>& customData) = 0;

    virtual void LoadRewardedAd(const std::string& adUnitIdentifier) = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnitIdentifier) const = 0;
    virtual void ShowRewardedAd(const std::string& adUnitIdentifier,
                                const std::optional<std::string>& placement,
                                const std::optional<std::string>& customData) = 0;

    // The service's own screens: the mediation setup with every unit's state, and the ads served.
    virtual void ShowMediationDebugger() = 0;
    virtual void ShowCreativeDebugger() = 0;
};

} // namespace Sdk
