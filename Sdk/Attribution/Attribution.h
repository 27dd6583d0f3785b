#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Sdk {

// What the attribution service knows about how this install was acquired. Read from JSON with these
// key names; missing keys stay absent.
struct AttributionData {
    std::optional<std::string> network;
    std::optional<std::string> adGroup;
    std::optional<std::string> campaign;
    std::optional<std::string> creative;
    std::optional<std::string> clickLabel;
    std::optional<std::string> trackerName;
    std::optional<std::string> trackerToken;
    std::optional<std::string> costType;
    std::optional<double> costAmount;
    std::optional<std::string> costCurrency;
    std::optional<std::string> socialInstallReferrer; // the social-network ad platform's install referrer

    template <class V>
    void Fields(V& v) {
        v("network", network);
        v("adGroup", adGroup);
        v("campaign", campaign);
        v("creative", creative);
        v("clickLabel", clickLabel);
        v("trackerName", trackerName);
        v("trackerToken", trackerToken);
        v("costType", costType);
        v("costAmount", costAmount);
        v("costCurrency", costCurrency);
        v("socialInstallReferrer", socialInstallReferrer);
    }

    // An install that no campaign brought.
    static AttributionData Organic();

    friend bool operator==(const AttributionData&, const AttributionData&) = default;
};

enum class AttributionEnvironment { Sandbox, Production };

using AttributionCallback = std::function<void(const AttributionData&)>;

struct AttributionConfig {
    std::string appToken;
    AttributionEnvironment environment = AttributionEnvironment::Sandbox;
    // Lets the app silence the SDK's own log entirely.
    bool allowSuppressLogLevel = false;
    // Called on the main thread whenever the install's attribution becomes known or changes.
    AttributionCallback onAttributionChanged;
};

// An event identified by the token the attribution service gave it, with optional revenue.
struct AttributionEvent {
    explicit AttributionEvent(std::string eventToken) : token(std::move(eventToken)) {}
    void SetRevenue(double amount, std::string currencyCode) {
        revenue = amount;
        currency = std::move(currencyCode);
    }

    std::string token;
    std::optional<double> revenue;
    std::optional<std::string> currency;
};

// Identifies the ad-mediation SDK as the source of an ad-revenue record.
inline constexpr std::string_view AdRevenueSourceMediation = "local_mediation";

// Revenue of one paid ad impression.
struct AdRevenue {
    explicit AdRevenue(std::string revenueSource) : source(std::move(revenueSource)) {}
    void SetRevenue(double amount, std::string currencyCode) {
        revenue = amount;
        currency = std::move(currencyCode);
    }

    std::string source;
    std::optional<double> revenue;
    std::optional<std::string> currency;
    std::optional<std::string> network;
    std::optional<std::string> adUnit;
    std::optional<std::string> placement;
};

// The attribution service: started once with the app's token, it tracks events and ad revenue and
// reports the install's attribution. Callbacks run on the main thread, from the main-thread queue.
class IAttribution {
public:
    virtual ~IAttribution() = default;

    virtual void Start(AttributionConfig config) = 0;
    virtual void TrackEvent(const AttributionEvent& event) = 0;
    virtual void TrackAdRevenue(const AdRevenue& revenue) = 0;
    // Asks for the current attribution; `callback` gets it once it is known.
    virtual void GetAttribution(AttributionCallback callback) = 0;
};

} // namespace Sdk
