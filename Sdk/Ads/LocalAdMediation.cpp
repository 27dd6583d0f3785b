/*
 * Plays the part of an ad network inside the scene: loads take a configured time, then succeed or
 * fail by seeded random draws, and ads appear as views. A unit goes from Idle to Loading and back,
 * a full-screen one by way of Ready and Showing. Load and Show start these steps, and Tick, run by
 * the frame tick, completes the timed ones. At most one full-screen ad is up, held in showing_.
 * Post queues outcomes for Deliver to hand to subscribers, while Record writes straight to the
 * optional event store. Loads fail until Initialize has been called and its delay has run out.
 */
#include "Sdk/Ads/LocalAdMediation.h"

#include "Engine/Core/Scene.h"
#include "Sdk/Common/EventStore.h"
#include "Sdk/Common/MainThreadQueue.h"
#include "Sdk/Common/SceneQueue.h"
#include "Sdk/Screens/FrameTick.h"

#include <algorithm>
#include <chrono>
#include <fmt/format.h>
#include <stdexcept>

namespace Sdk {

namespace {
// These five helpers choose between the rewarded and the interstitial kind, and any format but
// Rewarded gets the interstitial one. Banner code must therefore name its own kinds and not come
// through here.
constexpr AdNotificationKind LoadFailedKind(AdFormat format) {
    return format == AdFormat::Rewarded ? AdNotificationKind::RewardedLoadFailed
                                        : AdNotificationKind::InterstitialLoadFailed;
}
constexpr AdNotificationKind DisplayFailedKind(AdFormat format) {
    return format == AdFormat::Rewarded ? AdNotificationKind::RewardedDisplayFailed
                                        : AdNotificationKind::InterstitialDisplayFailed;
}
constexpr AdNotificationKind HiddenKind(AdFormat format) {
    return format == AdFormat::Rewarded ? AdNotificationKind::RewardedHidden
                                        : AdNotificationKind::InterstitialHidden;
}
constexpr AdNotificationKind ClickedKind(AdFormat format) {
    return format == AdFormat::Rewarded ? AdNotificationKind::RewardedClicked
                                        : AdNotificationKind::InterstitialClicked;
}
constexpr AdNotificationKind RevenueKind(AdFormat format) {
    return format == AdFormat::Rewarded ? AdNotificationKind::RewardedRevenuePaid
                                        : AdNotificationKind::InterstitialRevenuePaid;
}
} // namespace

// The random generator is seeded from settings_, not from the parameter, which has been moved from
// by then. This needs settings_ to be declared before random_ in the class, because members are
// initialised in declaration order.
LocalAdMediation::LocalAdMediation(Engine::Scene& scene, MainThreadQueue& queue, Engine::LogSink log,
                                   LocalAdSettings settings, EventStore* store)
    : scene_(scene), queue_(queue), log_(std::move(log)), settings_(std::move(settings)), store_(store),
      random_(settings_.seed) {
    AddFrameTick(scene_, alive_, [this](double deltaSeconds) { Tick(deltaSeconds); });
}

LocalAdMediation::~LocalAdMediation() = default;

LocalAdMediation& LocalAdMediation::Install(Engine::Scene& scene, LocalAdSettings settings) {
    MainThreadQueue& queue = SceneQueue(scene);
    // The store may be missing, in which case nothing is recorded. It is looked up only once, so
    // one added to the scene later is not picked up.
    EventStore* store = scene.FindService<EventStore>();
    auto service =
        std::make_unique<LocalAdMediation>(scene, queue, scene.log().Sink(), std::move(settings), store);
    // The reference is taken before the pointer is moved into the scene; the object itself stays
    // where it is, so the reference still holds afterwards.
    LocalAdMediation& installed = *service;
    scene.AddService<IAdMediation>(std::move(service));
    return installed;
}

// Gives null both when the scene has no mediation service and when the one it has is of another
// class.
LocalAdMediation* LocalAdMediation::Find(const Engine::Scene& scene) {
    return dynamic_cast<LocalAdMediation*>(scene.FindService<IAdMediation>());
}

void LocalAdMediation::Initialize() {
    // Tested before the repeat check, so with this setting every call throws, and no state has
    // changed by then.
    if (settings_.failInitialization) {
        throw std::runtime_error("Local ad mediation: initialisation failed (failInitialization is set)");
    }
    // A repeated call must not restart the countdown or undo a finished initialisation.
    if (initializing_ || initialized_) {
        return;
    }
    initializing_ = true;
    // Even a delay of zero finishes in the next Tick, never inside this call.
    initTimer_ = settings_.initializationDelay;
}

std::optional<AdSdkConfiguration> LocalAdMediation::GetSdkConfiguration() const {
    if (!initialized_) {
        return std::nullopt;
    }
    // The configuration exists once initialised, but the country inside it can still be empty.
    return AdSdkConfiguration{settings_.countryCode};
}

AdSubscriptionId LocalAdMediation::Subscribe(AdNotificationKind kind, AdHandler handler) {
    // Ids only count up and are not reused, which lets Deliver tell a removed subscription from a
    // newer one.
    const AdSubscriptionId id = nextSubscription_++;
    subscriptions_.push_back({id, kind, std::move(handler)});
    return id;
}

void LocalAdMediation::Unsubscribe(AdSubscriptionId id) {
    std::erase_if(subscriptions_, [id](const Subscription& subscription) { return subscription.id == id; });
}

// --- time ---

void LocalAdMediation::Tick(double deltaSeconds) {
    // Initialisation ends on the first tick that brings the timer to zero or below: a delay of 0.5
    // with ticks of 0.2 leaves 0.3, 0.1 and then -0.1, so the third tick ends it.
    if (initializing_) {
        initTimer_ -= deltaSeconds;
        if (initTimer_ <= 0.0) {
            initializing_ = false;
            initialized_ = true;
            log_.Info(fmt::format("Local ad mediation initialised (country {})",
                                  settings_.countryCode.value_or("none")));
            if (store_ != nullptr) {
                store_->Append({std::chrono::system_clock::now(),
                                "ads",
                                "initialize",
                                settings_.networkName,
                                {{"country", settings_.countryCode.value_or("")}}});
            }
        }
    }
    // Nothing in this loop may add a unit, since that would change the container being walked.
    // TickBanner does call Load, but with the id of a unit that is already there. As TickLoad runs
    // first, a refresh begun here starts counting its latency on the next tick.
    for (auto& [id, unit] : units_) {
        TickLoad(unit, deltaSeconds);
        if (unit.format == AdFormat::Banner) {
            TickBanner(unit, deltaSeconds);
        }
    }
    TickShowing(deltaSeconds);
    UpdateDebugger();
}

void LocalAdMediation::TickLoad(Unit& unit, double deltaSeconds) {
    if (unit.state != UnitState::Loading) {
        return;
    }
    unit.loadTimer -= deltaSeconds;
    if (unit.loadTimer <= 0.0) {
        FinishLoad(unit);
    }
}

// Settles a load whose time is up. Banners and full-screen ads part ways here: a banner goes back
// to Idle whatever the result, while a filled full-screen unit waits in Ready to be shown.
void LocalAdMediation::FinishLoad(Unit& unit) {
    const double fillRate = unit.format == AdFormat::Banner ? settings_.banner.fillRate
                                                            : FullScreenSettings(unit.format).fillRate;
    std::optional<AdError> error;
    // The connection is tested first, so an offline load fails without using up a random number.
    if (scene_.application().internetReachability() == Engine::NetworkReachability::NotReachable) {
        error = AdError{kErrorNoConnection, "No internet connection"};
    } else if (!Draw(fillRate)) {
        error = AdError{kErrorNoFill, "No fill"};
    }
    // On success this is empty and clears the error of an earlier attempt, which the mediation
    // listing would otherwise go on showing.
    unit.lastError = error;
    if (unit.format == AdFormat::Banner) {
        // A banner keeps what it shows and tries again at its next refresh.
        unit.state = UnitState::Idle;
        unit.refreshTimer = settings_.banner.refreshInterval;
        if (error) {
            // A failed banner load posts no notification, as there is no kind for it. It shows
            // only in the counters and in lastError.
            ++unit.failures;
            return;
        }
        ++unit.fills;
        unit.bannerHasAd = true;
        // Each fill earns one impression. It is counted just below if the banner is on screen, or
        // else by ShowBanner when it next appears.
        unit.impressionCounted = false;
        ++creativeCounter_;
        if (unit.bannerView) {
            unit.bannerView->SetCaption(fmt::format("Test banner  \xC2\xB7  {}  \xC2\xB7  #{}",
                                                    settings_.networkName, creativeCounter_));
        }
        Post(AdNotificationKind::BannerLoaded, unit.id, MakeInfo(unit, std::nullopt, 0.0));
        if (unit.bannerShown) {
            BannerImpression(unit);
        }
        return;
    }
    if (error) {
        ++unit.failures;
        // Back to Idle so that a new load is accepted. Nothing retries by itself here; the caller
        // has to ask again.
        unit.state = UnitState::Idle;
        Post(LoadFailedKind(unit.format), unit.id, MakeInfo(unit, std::nullopt, 0.0), error);
        return;
    }
    ++unit.fills;
    // No notification goes out for a filled full-screen ad. Callers find out through
    // IsInterstitialReady or IsRewardedAdReady.
    unit.state = UnitState::Ready;
}

void LocalAdMediation::TickBanner(Unit& unit, double deltaSeconds) {
    if (!unit.bannerShown || unit.state == UnitState::Loading) {
        return; // a hidden banner does not refresh
    }
    // The timer stands still while the banner is hidden or loading. With 30 seconds to go, 10
    // seconds shown and then a minute hidden leave 20 for when it is shown again.
    unit.refreshTimer -= deltaSeconds;
    if (unit.refreshTimer <= 0.0) {
        Load(unit.id, AdFormat::Banner);
    }
}

void LocalAdMediation::TickShowing(double deltaSeconds) {
    if (!showing_) {
        return;
    }
    Showing& showing = *showing_;
    showing.elapsed += deltaSeconds;
    const double duration = FullScreenSettings(showing.info.format).duration;
    // The reward depends on the full duration, not on the close button, and rewardGranted keeps it
    // to one per showing. With a duration of 15 and a close button after 5, closing at 10 ends the
    // showing without a reward.
    if (showing.info.format == AdFormat::Rewarded && !showing.rewardGranted && showing.elapsed >= duration) {
        showing.rewardGranted = true;
        showing.view->SetRewardEarned();
        Post(AdNotificationKind::RewardedRewardReceived, showing.unitId, showing.info, std::nullopt,
             AdReward{"coins", 1});
        Record("reward", showing.info);
    } else if (!showing.rewardGranted) {
        // An interstitial never sets rewardGranted, so it keeps getting updates, with values below
        // zero once its duration has passed.
        showing.view->SetRemaining(duration - showing.elapsed);
    }
    // Comes after the reward step. When closeAfter equals the duration, the same tick grants the
    // reward and then shows the button, so the ad cannot be closed before the reward is given.
    if (!showing.view->closeButtonShown() && showing.elapsed >= showing.closeAfter) {
        showing.view->ShowCloseButton();
    }
}

// --- loading ---

LocalAdMediation::Unit& LocalAdMediation::UnitFor(const std::string& id, AdFormat format) {
    // Indexing creates a blank unit for an unknown id, and the empty id field marks it as new. The
    // format is fixed by the first call and later calls do not change it, so callers must compare
    // it with the one they want.
    Unit& unit = units_[id];
    if (unit.id.empty()) {
        unit.id = id;
        unit.format = format;
    }
    return unit;
}

const LocalAdMediation::Unit* LocalAdMediation::FindUnit(const std::string& id) const {
    const auto found = units_.find(id);
    return found != units_.end() ? &found->second : nullptr;
}

void LocalAdMediation::Load(const std::string& id, AdFormat format) {
    Unit& unit = UnitFor(id, format);
    if (unit.format != format) {
        log_.Error(fmt::format("Ad unit {} is a {} unit, not a {} one", id, AdFormatName(unit.format),
                               AdFormatName(format)));
        return;
    }
    if (unit.state != UnitState::Idle) {
        return; // loading, loaded or on screen: nothing to do
    }
    // Counts attempts that got past the checks above, including those made too early, which fail
    // at once below.
    ++unit.loads;
    if (!initialized_) {
        ++unit.failures;
        unit.lastError = AdError{kErrorNotInitialized, "The SDK is not initialised"};
        // Banners have no load-failed kind, and LoadFailedKind would report them as interstitials.
        if (format != AdFormat::Banner) {
            Post(LoadFailedKind(format), id, MakeInfo(unit, std::nullopt, 0.0), unit.lastError);
        }
        return;
    }
    // Only the timer is started here; the result is decided by FinishLoad when it runs out.
    unit.state = UnitState::Loading;
    unit.loadTimer =
        format == AdFormat::Banner ? settings_.banner.loadLatency : FullScreenSettings(format).loadLatency;
}

void LocalAdMediation::LoadInterstitial(const std::string& adUnitIdentifier) {
    Load(adUnitIdentifier, AdFormat::Interstitial);
}

void LocalAdMediation::LoadRewardedAd(const std::string& adUnitIdentifier) {
    Load(adUnitIdentifier, AdFormat::Rewarded);
}

bool LocalAdMediation::IsInterstitialReady(const std::string& adUnitIdentifier) const {
    const Unit* unit = FindUnit(adUnitIdentifier);
    return unit != nullptr && unit->format == AdFormat::Interstitial && unit->state == UnitState::Ready;
}

bool LocalAdMediation::IsRewardedAdReady(const std::string& adUnitIdentifier) const {
    const Unit* unit = FindUnit(adUnitIdentifier);
    return unit != nullptr && unit->format == AdFormat::Rewarded && unit->state == UnitState::Ready;
}

// --- showing ---

void LocalAdMediation::ShowInterstitial(const std::string& adUnitIdentifier,
                                        const std::optional<std::string>& placement,
                                        const std::optional<std::string>& /*customData*/) {
    Show(adUnitIdentifier, AdFormat::Interstitial, placement);
}

void LocalAdMediation::ShowRewardedAd(const std::string& adUnitIdentifier,
                                      const std::optional<std::string>& placement,
                                      const std::optional<std::string>& /*customData*/) {
    Show(adUnitIdentifier, AdFormat::Rewarded, placement);
}

void LocalAdMediation::Show(const std::string& id, AdFormat format,
                            const std::optional<std::string>& placement) {
    // Showing an id that was never loaded creates its unit in Idle, so the call fails as not ready
    // and the unit appears in the mediation listing.
    Unit& unit = UnitFor(id, format);
    const LocalFullScreenSettings& config = FullScreenSettings(format);
    std::optional<AdError> error;
    // The order matters. The first two refusals leave the unit untouched, so a Ready ad survives
    // an attempt made while another is showing. The failure draw is made only for an ad that could
    // be shown, and only that failure uses it up.
    if (showing_) {
        error = AdError{kErrorAlreadyShowing, "Another ad is showing"};
    } else if (unit.format != format || unit.state != UnitState::Ready) {
        error = AdError{kErrorNotReady, "The ad is not ready"};
    } else if (Draw(config.displayFailureRate)) {
        unit.state = UnitState::Idle; // the loaded ad is used up
        error = AdError{kErrorDisplayFailed, "The ad failed to display"};
    }
    if (error) {
        Post(DisplayFailedKind(format), id, MakeInfo(unit, placement, 0.0), error);
        return;
    }
    unit.state = UnitState::Showing;
    ++unit.impressions;
    // Raised before MakeInfo, which builds the creative identifier from the counter's current
    // value.
    ++creativeCounter_;
    Showing showing;
    showing.unitId = id;
    showing.info = MakeInfo(unit, placement, config.ecpm);
    // Without a time of its own, the close button waits for the whole duration.
    showing.closeAfter = config.closeButtonAfter.value_or(config.duration);
    showing.view = std::make_unique<FullScreenAdView>(
        scene_, showing.info, [this] { OnBodyPress(); }, [this] { OnClosePress(); });
    showing.view->SetRemaining(config.duration);
    // With a time of zero or less the button is there from the start, without waiting for a tick.
    if (showing.closeAfter <= 0.0) {
        showing.view->ShowCloseButton();
    }
    lastShown_[format] = showing.info;
    // Revenue is reported as the ad opens, so closing it early does not take it back. These calls
    // read showing.info and must stay ahead of the move into showing_.
    Post(RevenueKind(format), id, showing.info);
    Record("impression", showing.info);
    showing_ = std::move(showing);
}

void LocalAdMediation::OnBodyPress() {
    if (!showing_) {
        return;
    }
    // The ad stays open, and each further press counts as another click.
    Post(ClickedKind(showing_->info.format), showing_->unitId, showing_->info);
    Record("click", showing_->info);
}

void LocalAdMediation::OnClosePress() {
    if (!showing_) {
        return;
    }
    // Copied because the reset destroys the showing they belong to, and both are still needed
    // after it.
    const std::string unitId = showing_->unitId;
    const AdInfo info = showing_->info;
    showing_.reset();
    // The unit is freed and showing_ emptied before the hidden notification is posted, so its
    // handler can load or show the next ad straight away.
    UnitFor(unitId, info.format).state = UnitState::Idle;
    Record("close", info);
    // Only the notification is held back: the view is gone, the unit can load again and the close
    // is on record.
    if (settings_.neverReportClosed) {
        log_.Warning(
            fmt::format("Local ad mediation: {} closed without a hidden notification (neverReportClosed)",
                        AdFormatName(info.format)));
        return;
    }
    Post(HiddenKind(info.format), unitId, info);
}

// --- banner ---

void LocalAdMediation::CreateBanner(const std::string& adUnitIdentifier, BannerPosition position) {
    Unit& unit = UnitFor(adUnitIdentifier, AdFormat::Banner);
    // Repeated calls are ignored, so the position from the first call stays. An id already used
    // for a full-screen format gets no banner.
    if (unit.format != AdFormat::Banner || unit.bannerCreated) {
        return;
    }
    unit.bannerCreated = true;
    // The callback keeps the id and looks the unit up at each press. A press counts only while the
    // banner is shown and has been filled at least once.
    unit.bannerView = std::make_unique<BannerView>(scene_, position, [this, adUnitIdentifier] {
        const Unit* pressed = FindUnit(adUnitIdentifier);
        if (pressed != nullptr && pressed->bannerShown && pressed->bannerHasAd) {
            const AdInfo info = MakeInfo(*pressed, std::nullopt, settings_.banner.ecpm);
            Post(AdNotificationKind::BannerClicked, adUnitIdentifier, info);
            Record("click", info);
        }
    });
    // Loading starts without waiting for ShowBanner, so an ad may already be there when the banner
    // first appears.
    Load(adUnitIdentifier, AdFormat::Banner);
}

void LocalAdMediation::SetBannerBackgroundColor(const std::string& adUnitIdentifier, float red, float green,
                                                float blue, float alpha) {
    const auto found = units_.find(adUnitIdentifier);
    // The colour is not remembered, so a call made before CreateBanner has no effect.
    if (found != units_.end() && found->second.bannerView) {
        found->second.bannerView->SetBackground(Engine::Color(red, green, blue, alpha));
    }
}

void LocalAdMediation::ShowBanner(const std::string& adUnitIdentifier) {
    const auto found = units_.find(adUnitIdentifier);
    if (found == units_.end() || !found->second.bannerCreated) {
        log_.Warning("Local ad mediation: no banner was created for " + adUnitIdentifier);
        return;
    }
    Unit& unit = found->second;
    unit.bannerShown = true;
    unit.bannerView->SetVisible(true);
    // Covers a fill that arrived while the banner was hidden. Hiding and showing the same fill
    // again does not count a second impression.
    if (unit.bannerHasAd && !unit.impressionCounted) {
        BannerImpression(unit);
    }
}

void LocalAdMediation::HideBanner(const std::string& adUnitIdentifier) {
    const auto found = units_.find(adUnitIdentifier);
    if (found != units_.end() && found->second.bannerView) {
        // A load already under way still finishes while hidden; only the refresh countdown stops.
        found->second.bannerShown = false;
        found->second.bannerView->SetVisible(false);
    }
}

void LocalAdMediation::BannerImpression(Unit& unit) {
    // Set here so that both callers, FinishLoad and ShowBanner, keep to one impression per fill.
    unit.impressionCounted = true;
    ++unit.impressions;
    const AdInfo info = MakeInfo(unit, std::nullopt, settings_.banner.ecpm);
    lastShown_[AdFormat::Banner] = info;
    Post(AdNotificationKind::BannerRevenuePaid, unit.id, info);
    Record("impression", info);
}

// --- debuggers ---

void LocalAdMediation::ShowMediationDebugger() {
    // The two debuggers share one view slot, so opening either replaces the other. The kind is set
    // first because UpdateDebugger goes by it to pick the listing, and calling that at once fills
    // the view without waiting for a tick.
    debuggerKind_ = DebuggerKind::Mediation;
    debugger_ = std::make_unique<DebuggerView>(scene_, "Mediation debugger", [this] { debugger_.reset(); });
    UpdateDebugger();
}

void LocalAdMediation::ShowCreativeDebugger() {
    debuggerKind_ = DebuggerKind::Creative;
    debugger_ = std::make_unique<DebuggerView>(scene_, "Creative debugger", [this] { debugger_.reset(); });
    UpdateDebugger();
}

void LocalAdMediation::UpdateDebugger() {
    if (debugger_) {
        debugger_->SetListing(debuggerKind_ == DebuggerKind::Mediation ? MediationListing()
                                                                       : CreativeListing());
    }
}

std::string LocalAdMediation::MediationListing() const {
    std::string text =
        fmt::format("SDK: {}\nCountry: {}\nNetwork: {}\n",
                    initialized_ ? "initialised" : (initializing_ ? "initialising" : "not started"),
                    settings_.countryCode.value_or("(none)"), settings_.networkName);
    if (units_.empty()) {
        text += "\nNo ad units yet\n";
    }
    for (const auto& [id, unit] : units_) {
        const char* state = "idle";
        switch (unit.state) {
        case UnitState::Idle:
            // For a banner, Idle tells whether it is shown, not whether it has an ad. For a
            // full-screen unit it reads "failed" if the last load failed; a display failure does
            // not set lastError.
            state = unit.format == AdFormat::Banner ? (unit.bannerShown ? "shown" : "hidden")
                                                    : (unit.lastError ? "failed" : "idle");
            break;
        case UnitState::Loading:
            state = "loading";
            break;
        case UnitState::Ready:
            state = "ready";
            break;
        case UnitState::Showing:
            state = "showing";
            break;
        }
        text += fmt::format("\n{} {}\n  {}; loads {}, fills {}, failures {}, impressions {}\n",
                            AdFormatName(unit.format), id, state, unit.loads, unit.fills, unit.failures,
                            unit.impressions);
        if (unit.lastError) {
            text += fmt::format("  last error {}: {}\n", unit.lastError->code, unit.lastError->message);
        }
    }
    return text;
}

std::string LocalAdMediation::CreativeListing() const {
    std::string text;
    // Lists the formats in a fixed order with the latest ad shown of each, which stays listed
    // after it has closed.
    for (AdFormat format : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::Banner}) {
        const auto found = lastShown_.find(format);
        if (found == lastShown_.end()) {
            text += fmt::format("{}: nothing shown yet\n\n", AdFormatName(format));
            continue;
        }
        const AdInfo& info = found->second;
        text += fmt::format("{}: {}\n  {} on {}\n  placement \"{}\", revenue {} USD\n\n",
                            AdFormatName(format), info.creativeIdentifier, info.networkName,
                            info.adUnitIdentifier, info.placement, info.revenue);
    }
    return text;
}

// --- queries for the bot ---

std::optional<AdFormat> LocalAdMediation::ShowingFullScreenFormat() const {
    return showing_ ? std::optional<AdFormat>(showing_->info.format) : std::nullopt;
}

std::optional<Engine::UiRect> LocalAdMediation::CloseButtonScreenRect() const {
    // No rectangle until the button has appeared, so a caller can wait for one before pressing.
    if (!showing_ || !showing_->view->closeButtonShown()) {
        return std::nullopt;
    }
    return showing_->view->CloseButtonScreenRect();
}

std::optional<Engine::UiRect> LocalAdMediation::AdBodyScreenRect() const {
    return showing_ ? showing_->view->BodyScreenRect() : std::nullopt;
}

std::optional<Engine::UiRect> LocalAdMediation::BannerScreenRect() const {
    // With several banners shown, the first in the order of units_ is the one reported.
    for (const auto& [id, unit] : units_) {
        if (unit.bannerView && unit.bannerShown) {
            return unit.bannerView->ScreenRect();
        }
    }
    return std::nullopt;
}

std::string LocalAdMediation::DebuggerListing() const {
    // An empty string means that no debugger is open.
    return debugger_ ? debugger_->listing() : std::string();
}

std::optional<Engine::UiRect> LocalAdMediation::DebuggerCloseButtonScreenRect() const {
    return debugger_ ? debugger_->CloseButtonScreenRect() : std::nullopt;
}

// --- helpers ---

const LocalFullScreenSettings& LocalAdMediation::FullScreenSettings(AdFormat format) const {
    // Any format but Rewarded gets the interstitial settings, so callers that may hold a banner
    // must test for it first.
    return format == AdFormat::Rewarded ? settings_.rewarded : settings_.interstitial;
}

AdInfo LocalAdMediation::MakeInfo(const Unit& unit, const std::optional<std::string>& placement,
                                  double ecpm) {
    AdInfo info;
    info.adUnitIdentifier = unit.id;
    info.format = unit.format;
    info.networkName = settings_.networkName;
    info.placement = placement.value_or("");
    info.creativeIdentifier = fmt::format("local-{}-{}", AdFormatName(unit.format), creativeCounter_);
    // The rate is per thousand impressions, so an ecpm of 12 gives 0.012 for this one. Callers
    // pass 0 where nothing was earned.
    info.revenue = ecpm / 1000.0;
    return info;
}

bool LocalAdMediation::Draw(double rate) {
    // Rates at or beyond the ends give a certain answer and leave the random sequence untouched.
    // In between, a number from 0 up to but not including 1 is drawn: at a rate of 0.25, 0.2 is a
    // hit and 0.3 is not.
    if (rate <= 0.0) {
        return false;
    }
    if (rate >= 1.0) {
        return true;
    }
    return std::uniform_real_distribution<double>(0.0, 1.0)(random_) < rate;
}

void LocalAdMediation::Post(AdNotificationKind kind, const std::string& unitId, AdInfo info,
                            std::optional<AdError> error, std::optional<AdReward> reward) {
    AdNotification notification{kind, unitId, std::move(info), std::move(error), std::move(reward)};
    // The queued call may outlive this object, so it holds a weak pointer to alive_ and touches
    // the object only if that has not expired. The notification is moved into the call, since the
    // local one ends with this function.
    queue_.Post([alive = std::weak_ptr<bool>(alive_), this, notification = std::move(notification)] {
        if (!alive.expired()) {
            Deliver(notification);
        }
    });
}

void LocalAdMediation::Deliver(const AdNotification& notification) {
    // Handlers may subscribe or unsubscribe: go by the ids subscribed now, and skip any gone meanwhile.
    std::vector<AdSubscriptionId> ids;
    for (const Subscription& subscription : subscriptions_) {
        if (subscription.kind == notification.kind) {
            ids.push_back(subscription.id);
        }
    }
    // A handler subscribed during this loop is not in the list and first hears of the next
    // notification.
    for (AdSubscriptionId id : ids) {
        const auto found =
            std::find_if(subscriptions_.begin(), subscriptions_.end(),
                         [id](const Subscription& subscription) { return subscription.id == id; });
        if (found != subscriptions_.end()) {
            // Called through a copy: the handler may unsubscribe itself or add a subscription, and
            // either can destroy or move the stored one while it runs.
            const AdHandler handler = found->handler;
            handler(notification);
        }
    }
}

void LocalAdMediation::Record(const std::string& kind, const AdInfo& info) {
    // Unlike Post, this writes at once, so an entry does not wait for the queue to deliver the
    // matching notification.
    if (store_ == nullptr) {
        return;
    }
    store_->Append({std::chrono::system_clock::now(),
                    "ads",
                    kind,
                    std::string(AdFormatName(info.format)),
                    {{"ad_unit", info.adUnitIdentifier},
                     {"network", info.networkName},
                     {"placement", info.placement},
                     {"creative", info.creativeIdentifier},
                     {"revenue", info.revenue}}});
}

} // namespace Sdk
