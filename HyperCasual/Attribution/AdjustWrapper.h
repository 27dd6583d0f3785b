#pragma once

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "HyperCasual/AdKeys/AdKeys.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Sdk {
class IAttribution;
struct AttributionData;
struct AttributionEvent;
} // namespace Sdk

namespace Velkor::HyperCasual {

// The casual-game layer's side of the attribution SDK (found as the scene's Sdk::IAttribution
// service): starts it with the game's app token, sends the events of the game's life by their tokens,
// reports ad revenue and keeps the install's attribution. An occasion without a token sends nothing;
// without an SDK every call does nothing after one logged error.
class AdjustWrapper : public Engine::Behaviour {
public:
    // The install's attribution as last reported.
    class AttributionInfo {
    public:
        virtual ~AttributionInfo() = default;

        std::optional<std::string> AdId; // never filled
        std::optional<std::string> Network;
        std::optional<std::string> AdGroup;
        std::optional<std::string> Campaign;
        std::optional<std::string> Creative;
        std::optional<std::string> ClickLabel;
        std::optional<std::string> TrackerName;
        std::optional<std::string> TrackerToken;
        std::optional<std::string> CostType;
        std::optional<double> CostAmount;
        std::optional<std::string> CostCurrency;
        std::optional<std::string> FbInstallReferrer;

        // "[AttributeionInfo]\n" then "\t<Field>: <value>\n" per field (absent text as nothing, absent
        // cost as 0).
        virtual std::string ToString() const;
    };

    void ManualStart();
    void OnLevelStart();
    void OnLevelEnd(bool justLooped);
    void OnUpdateEngagement();
    // `revenue` is exact decimal text; it is reported as the nearest double.
    void SendPurchaseEvent(std::string_view revenue, std::string_view currencyCode);
    void SendMaxRevenueEvent(double revenue, std::string_view networkName, std::string_view adUnitId,
                             std::string_view placement);
    void CheckNewAttStatus();
    void OnMaxSdkInitialized() { CheckNewAttStatus(); }

    // None until the first attribution callback, then the latest record (replaced whole, never changed).
    const std::shared_ptr<const AttributionInfo>& Attribution() const { return attribution_; }

private:
    void SendEvent(const std::optional<std::string>& token);
    void SendEvent(const Sdk::AttributionEvent& event);
    void OnAttributionChanged(const Sdk::AttributionData& data);
    Engine::Ref<AdjustWrapper> self() { return Engine::Ref<AdjustWrapper>(this); }

    std::shared_ptr<const AttributionInfo> attribution_;
    std::unique_ptr<AdKeys> adKeys_;
    Sdk::IAttribution* sdk_ = nullptr; // the scene's service, found by ManualStart
};

} // namespace Velkor::HyperCasual
