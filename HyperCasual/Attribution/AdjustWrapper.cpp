/*
 * Reports the game's milestones, purchases and ad revenue to the attribution SDK and stores the
 * attribution it sends back. ManualStart has to run first, since it loads the tokens and finds the
 * SDK; until then the reporting calls return without effect. Token events funnel into one
 * SendEvent overload that checks for the SDK and logs its exceptions. Attribution arrives through
 * two callbacks, one for changes and one for an explicit query, and both end in
 * OnAttributionChanged.
 */
#include "HyperCasual/Attribution/AdjustWrapper.h"

#include "Engine/Core/Scene.h"
#include "HyperCasual/Text/DecimalText.h"
#include "Sdk/Attribution/Attribution.h"

#include <exception>
#include <fmt/format.h>

namespace Velkor::HyperCasual {

std::string AdjustWrapper::AttributionInfo::ToString() const {
    const auto text = [](const std::optional<std::string>& value) { return value.value_or(std::string()); };
    std::string result = "[AttributeionInfo]\n";
    result += fmt::format("\tAdId: {}\n", text(AdId));
    result += fmt::format("\tNetwork: {}\n", text(Network));
    result += fmt::format("\tAdGroup: {}\n", text(AdGroup));
    result += fmt::format("\tCampaign: {}\n", text(Campaign));
    result += fmt::format("\tCreative: {}\n", text(Creative));
    result += fmt::format("\tClickLabel: {}\n", text(ClickLabel));
    result += fmt::format("\tTrackerName: {}\n", text(TrackerName));
    result += fmt::format("\tTrackerToken: {}\n", text(TrackerToken));
    result += fmt::format("\tCostType: {}\n", text(CostType));
    result += fmt::format("\tCostAmount: {}\n", CostAmount.value_or(0.0));
    result += fmt::format("\tCostCurrency: {}\n", text(CostCurrency));
    result += fmt::format("\tFbInstallReferrer: {}\n", text(FbInstallReferrer));
    return result;
}

void AdjustWrapper::ManualStart() {
    // Loaded before the SDK lookup, so the keys exist even when no SDK is found; later events then
    // stop at the null check in SendEvent.
    adKeys_ = AdKeys::Instantiate(scene());
    sdk_ = scene().FindService<Sdk::IAttribution>();
    if (sdk_ == nullptr) {
        scene().log().Error("AdjustWrapper: no attribution SDK is installed; attribution is not reported");
        return;
    }
    Sdk::AttributionConfig config;
    // A missing app token does not stop the start; the SDK is given an empty one.
    config.appToken = adKeys_->AdjustAppToken().value_or(std::string());
    config.environment = Sdk::AttributionEnvironment::Production;
    config.allowSuppressLogLevel = true;
    // The callback holds a Ref, not a bare `this`, and tests it because the SDK may call after the
    // behaviour has been destroyed.
    config.onAttributionChanged = [wrapper = self()](const Sdk::AttributionData& data) {
        if (wrapper) {
            wrapper->OnAttributionChanged(data);
        }
    };
    try {
        sdk_->Start(std::move(config));
    } catch (const std::exception& error) {
        scene().log().Exception(error.what());
    }
    // Reached even when Start threw: sdk_ stays set after a failed start, so this and later events
    // are still attempted.
    SendEvent(adKeys_->AdjustSessionStartEventToken());
}

void AdjustWrapper::OnLevelStart() {
    if (adKeys_) {
        SendEvent(adKeys_->AdjustLevelStartEventToken());
    }
}

void AdjustWrapper::OnLevelEnd(bool justLooped) {
    if (!adKeys_) {
        return;
    }
    SendEvent(adKeys_->AdjustLevelEndEventToken());
    // A loop is reported in addition to the level end and after it, so a looping level sends two
    // events when both tokens are present.
    if (justLooped) {
        SendEvent(adKeys_->AdjustLevelLoopEventToken());
    }
}

void AdjustWrapper::OnUpdateEngagement() {
    if (adKeys_) {
        SendEvent(adKeys_->AdjustEngagementEventToken());
    }
}

void AdjustWrapper::SendPurchaseEvent(std::string_view revenue, std::string_view currencyCode) {
    if (!adKeys_) {
        return;
    }
    Sdk::AttributionEvent event(adKeys_->AdjustPurchaseEventToken().value_or(std::string()));
    // Conversion to binary happens only at this last step; "1.99" stays decimal text up to here.
    event.SetRevenue(DecimalToDouble(revenue), std::string(currencyCode));
    SendEvent(event);
}

void AdjustWrapper::SendMaxRevenueEvent(double revenue, std::string_view networkName,
                                        std::string_view adUnitId, std::string_view placement) {
    // Ad revenue carries no event token, so it depends on the SDK alone and not on the keys.
    if (sdk_ == nullptr) {
        return;
    }
    Sdk::AdRevenue record{std::string(Sdk::AdRevenueSourceMediation)};
    // The currency is fixed, so callers must pass `revenue` in US dollars.
    record.SetRevenue(revenue, "USD");
    record.network = std::string(networkName);
    record.adUnit = std::string(adUnitId);
    record.placement = std::string(placement);
    try {
        sdk_->TrackAdRevenue(record);
    } catch (const std::exception& error) {
        scene().log().Exception(error.what());
    }
}

void AdjustWrapper::CheckNewAttStatus() {
    if (sdk_ == nullptr) {
        return;
    }
    try {
        // The answer may come later, hence the same guarded Ref as in ManualStart; Attribution()
        // keeps its old record until then.
        sdk_->GetAttribution([wrapper = self()](const Sdk::AttributionData& data) {
            if (wrapper) {
                wrapper->OnAttributionChanged(data);
            }
        });
    } catch (const std::exception& error) {
        scene().log().Exception(error.what());
    }
    scene().log().Info("Adjust.GetAttribution() called.");
}

void AdjustWrapper::SendEvent(const std::optional<std::string>& token) {
    // Absent and empty tokens both mean that the occasion is not reported.
    if (!token || token->empty()) {
        return;
    }
    SendEvent(Sdk::AttributionEvent(*token));
}

void AdjustWrapper::SendEvent(const Sdk::AttributionEvent& event) {
    if (sdk_ == nullptr) {
        return;
    }
    try {
        sdk_->TrackEvent(event);
    } catch (const std::exception& error) {
        scene().log().Exception(error.what());
    }
}

void AdjustWrapper::OnAttributionChanged(const Sdk::AttributionData& data) {
    // A fresh record is filled and then swapped in, so a caller still holding the previous shared
    // pointer keeps a consistent older one.
    auto info = std::make_shared<AttributionInfo>();
    info->Network = data.network;
    info->AdGroup = data.adGroup;
    info->Campaign = data.campaign;
    info->Creative = data.creative;
    info->ClickLabel = data.clickLabel;
    info->TrackerName = data.trackerName;
    info->TrackerToken = data.trackerToken;
    info->CostType = data.costType;
    info->CostAmount = data.costAmount;
    info->CostCurrency = data.costCurrency;
    info->FbInstallReferrer = data.socialInstallReferrer;
    attribution_ = std::move(info);
    // Read through the member, because `info` was emptied by the move.
    scene().log().Info(attribution_->ToString());
}

} // namespace Velkor::HyperCasual
