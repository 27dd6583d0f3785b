// The system service's start-up, its per-frame step and the attribution event. The operations it
// offers the game (level events, ads, resolution, save record, vibration, debug tools) are in
// SystemServiceOperations.cpp.
#include "HyperCasual/Service/SystemService.h"

#include "Engine/Assets/Resources.h"
#include "Engine/Assets/TextAsset.h"
#include "Engine/Core/Scene.h"
#include "Engine/Platform/Screen.h"
#include "Engine/Storage/PreferenceStore.h"
#include "HyperCasual/AdKeys/AdKeys.h"
#include "HyperCasual/Ads/AdService.h"
#include "HyperCasual/Analytics/Analytics.h"
#include "HyperCasual/Analytics/FirebaseWrapper.h"
#include "HyperCasual/Analytics/LogReporter.h"
#include "HyperCasual/Attribution/AdjustWrapper.h"
#include "HyperCasual/Connection/NoConnectionWindow.h"
#include "HyperCasual/Debug/DebugMenu.h"
#include "HyperCasual/Debug/FpsView.h"
#include "HyperCasual/Debug/HiddenCommand.h"
#include "HyperCasual/Resolution/AdaptiveResolution.h"
#include "HyperCasual/Review/StoreReview.h"
#include "HyperCasual/Service/InstallTimestamp.h"
#include "HyperCasual/Sound/SoundManager.h"
#include "HyperCasual/Vibration/SwitchedVibrator.h"
#include "HyperCasual/Vibration/Vibrator.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <fmt/chrono.h>
#include <fmt/format.h>

namespace Velkor::HyperCasual {

namespace {

using Param = Analytics::Param;

// The build number in `text`: a decimal 32-bit integer, blanks around it allowed; 0 otherwise.
std::int32_t ParseBuildVersion(std::string_view text) {
    // A text asset often ends in a line break, so blanks at both ends are dropped first: "120\n"
    // becomes "120" and parses as 120.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    // std::from_chars takes a leading minus but not a plus, so the plus is removed by hand: "+42"
    // gives 42.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    std::int32_t value = 0;
    // The parse must use up the whole text: "12a" stops at the letter and gives 0, and a number
    // too large for 32 bits sets the error and gives 0 as well.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && !text.empty() ? value : 0;
}

} // namespace

// Constructor and destructor are defined here because the header just forward-declares the types
// behind several unique_ptr members, and deleting them needs the full types.
SystemService::SystemService() = default;
SystemService::~SystemService() = default;

// For a rate that is not negative this rounds to the nearest whole number: 60000/1001 is about
// 59.94, plus 0.5 is 60.44, which truncates to 60. Plain truncation would give 59.
std::int32_t SystemService::TargetFrameRateFor(std::uint32_t numerator, std::uint32_t denominator) {
    const double rate = Engine::RefreshRate{numerator, denominator}.value();
    return static_cast<std::int32_t>(rate + 0.5);
}

// The order of the steps matters. The analytics queue comes before the save record, because a
// first open adds an event to it; the record comes before the resolution, the groups, the vibrator
// and the sound switch, which read it. CoStart goes last, since it uses the queue and the stored
// groups.
void SystemService::ManualStart(Engine::Ref<AdjustWrapper> adjustWrapper,
                                std::vector<AbTestEntryPtr> abTestEntries,
                                std::function<void()> onTestGroupAssign) {
    if (started_) {
        scene().log().Error("SystemService.ManualStart: already started; the call is ignored");
        return;
    }
    // Set ahead of the work, so a ManualStart made from inside onTestGroupAssign is turned away
    // too.
    started_ = true;
    Engine::Scene& scene = this->scene();
    lastSetAbTestEntries_ = abTestEntries;

    adjust_ = std::move(adjustWrapper);
    if (!adjust_) {
        // The queue's revenue and purchase reports need a wrapper; one of our own reports nothing.
        adjust_ = &gameObject().AddComponent<AdjustWrapper>();
        scene.log().Error("SystemService.ManualStart: the CPI test kit has no attribution wrapper");
    }
    analytics_ = std::make_unique<Analytics>(*adjust_, scene.log());
    levelEvents_.Attach(*analytics_);

    FixFrameRate();
    // Read before the stored resolution is applied. Without a screen service the three values stay
    // 0, and HasHighPerformance then compares the stored dpi with 0.
    if (auto* screen = scene.FindService<Engine::Screen>()) {
        physicalWidth_ = screen->width();
        physicalHeight_ = screen->height();
        physicalDpi_ = screen->dpi();
    }
    if (hiddenCommand) {
        // The action holds a Ref and tests it when it runs, rather than keeping a bare pointer to
        // the service.
        hiddenCommand->SetMatchedAction([self = Engine::Ref<SystemService>(this)] {
            if (self) {
                self->ShowDebugMenu();
            }
        });
    }

    LoadSaveData();
    // The store gets the entries on each accepted start, but groups are drawn just when the record
    // says that none were assigned, so an install keeps its groups from run to run.
    saveDataStore_->SetLastAbTestEntries(abTestEntries);
    ApplyStoredResolution();
    if (!saveData().testGroupAssigned) {
        saveDataStore_->InitializeAbTests(abTestEntries);
        // Called after the draw, so the game can already read its groups here. The vibrator does
        // not exist yet and the sound manager has not been started, so inside this callback
        // HasVibrator answers false.
        if (onTestGroupAssign) {
            onTestGroupAssign();
        }
    }

    // The lambda outlives this call. That works because the captured local is itself a reference,
    // so the lambda refers to the scene and not to a variable on this stack. The resources service
    // is looked up when memory is to be freed.
    logReporter_ = std::make_unique<LogReporter>(*analytics_, scene.log(), [&scene] {
        if (auto* resources = scene.FindService<Engine::Resources>()) {
            resources->UnloadUnusedAssets();
        }
    });
    logReporter_->Register(scene.application());
    vibrator_ = std::make_unique<SwitchedVibrator>(*saveDataStore_, Vibrator::Instance(scene));

    // The record is otherwise written at level events: the play time of an unfinished level would go.
    scene.application().AddQuitListener([self = Engine::Ref<SystemService>(this)] {
        if (self) {
            // The record is written first, then the queue gets one more step. OnDestroy drops the
            // queue, hence the test.
            self->Save();
            if (self->analytics_) {
                self->analytics_->ManualUpdate();
            }
        }
    });
    HookLevelButtons();
    // Hidden until SetEnableLevelMoveDebug turns them on. An active root would also keep the
    // overlay canvas enabled, see UpdateOverlay.
    if (levelButtonsRoot) {
        levelButtonsRoot->SetActive(false);
    }
    if (soundManager) {
        try {
            soundManager->ManualStart();
            // The level must be read between these two calls: after the manager has started, and
            // before the switch may mute it. Read later, a muted level would be kept as the one to
            // restore when sound is turned on. An exception is logged and start-up goes on without
            // sound.
            soundOnMasterVolume_ = soundManager->MasterVolume();
            ApplySoundSwitch();
        } catch (const std::exception& error) {
            scene.log().Exception(error.what());
        }
    }
    StartRoutine(CoStart());
}

// Without a screen service the application keeps the target it had; the log shows the value read
// back from the application in both cases.
void SystemService::FixFrameRate() {
    Engine::Application& application = scene().application();
    if (auto* screen = scene().FindService<Engine::Screen>()) {
        const Engine::RefreshRate rate = screen->refreshRate();
        application.SetTargetFrameRate(TargetFrameRateFor(rate.numerator, rate.denominator));
    }
    scene().log().Info(
        fmt::format("SystemService.ManualStart: refreshRate={}", application.targetFrameRate()));
}

void SystemService::LoadSaveData() {
    Engine::Scene& scene = this->scene();
    auto* preferences = scene.FindService<Engine::PreferenceStore>();
    if (preferences == nullptr) {
        scene.log().Error("SystemService: no preference store; the save record lives in memory for this run");
        // The scene takes ownership of the in-memory store, so it outlives this function and the
        // save data store can keep working on it.
        preferences =
            &scene.AddService(std::make_unique<Engine::PreferenceStore>(Engine::PreferenceStore::InMemory()));
    }
    saveDataStore_ = std::make_unique<SaveDataStore>(*preferences, scene.log(), scene.random(),
                                                     resolutionSettings.defaultUrpDpi);
    // False means that there was no usable record to read, which is treated as a first open.
    if (!saveDataStore_->Load()) {
        FirstOpen();
    }
}

void SystemService::FirstOpen() {
    // The store has put a fresh record in place; it reaches storage with the resolution or the groups.
    SaveData& data = saveData();
    // The time is in UTC. Flooring to whole seconds keeps a fraction out of the seconds field.
    data.firstOpenTime = fmt::format(
        "{:%Y-%m-%d %H:%M:%S}", std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()));
    const InstallTimestamp install(scene().log());
    const std::int64_t installTime = install.GetInstallTimestamp(scene().application());
    // Needs the queue, which ManualStart creates before it loads the record. The app-analytics
    // wrapper is attached later, in CoStart, so the event enters the queue ahead of it.
    analytics_->AddEvent(std::string("qv_first_open"), {Param(std::string("install_time"), installTime)});
}

// The listeners look up the game's handler at the click, not here, so the game may set or replace
// OnPrevLevelButton and OnNextLevelButton after ManualStart. With no handler set a click does
// nothing.
void SystemService::HookLevelButtons() {
    const Engine::Ref<SystemService> self(this);
    if (prevLevelButton) {
        prevLevelButton->onClick().AddListener([self] {
            if (self && self->OnPrevLevelButton) {
                self->OnPrevLevelButton();
            }
        });
    }
    if (nextLevelButton) {
        nextLevelButton->onClick().AddListener([self] {
            if (self && self->OnNextLevelButton) {
                self->OnNextLevelButton();
            }
        });
    }
}

// Runs across frames: Update keeps stepping the service while this waits for the ad service, and
// coStartFinished_ stays false until the end.
Engine::Routine SystemService::CoStart() {
    Engine::Scene& scene = this->scene();
    std::unique_ptr<AdKeys> keys = AdKeys::Instantiate(scene);
    if (adService) {
        // What follows waits for this, because the ad service is asked about the region right
        // after its start-up. The keys are moved in and are not available here afterwards.
        co_await adService->CoStart(adjust_, *analytics_, std::move(keys));
    }
    if (adjust_) {
        adjust_->CheckNewAttStatus();
    }
    // A device the ad SDK places in China gets a wrapper that sends nothing.
    const bool isInChina = adService && adService->IsInChina();
    // With no ad service the region counts as not China.
    firebase_ = std::make_unique<FirebaseWrapper>(isInChina, scene.FindService<Sdk::IAppAnalytics>(),
                                                  scene.log(), scene.time());
    analytics_->SetFirebase(*firebase_);

    // The property name comes from the position in the stored list: values "A" and "B" are sent as
    // test_group_0 = A and test_group_1 = B. Reordering the entries would change what a name
    // stands for.
    std::vector<std::pair<std::string, std::string>> groups;
    const std::vector<std::string>& values = saveData().testGroupValues;
    groups.reserve(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        groups.emplace_back(fmt::format("test_group_{}", i), values[i]);
    }
    analytics_->SetUserProperty(std::move(groups));

    if (auto* resources = scene.FindService<Engine::Resources>()) {
        try {
            // A missing asset leaves the build number at 0, and an exception is logged; neither
            // keeps CoStart from finishing.
            if (const auto text = resources->Load<Engine::TextAsset>(buildVersionPath)) {
                buildVersion_ = ParseBuildVersion(text->text());
            }
        } catch (const std::exception& error) {
            scene.log().Exception(error.what());
        }
    }
    coStartFinished_ = true;
}

// One frame's step. The order fixes what a frame sees: play time is counted before the ad service
// moves on, and the overlay is judged after sound, ads and analytics have been stepped.
void SystemService::Update() {
    if (!started_) {
        return; // nothing exists to step before the driver has started the service
    }
    const Engine::Time& time = scene().time();
    // Unscaled time keeps the service running while the game's time scale is 0. The cap keeps a
    // long stall out of the play time: with a maximum of 0.33, a frame that took 30 seconds counts
    // as 0.33.
    const float dt = std::min(time.unscaledDeltaTime(), time.maximumDeltaTime());
    if (soundManager) {
        soundManager->ManualUpdate(dt);
    }
    StepPlayTime(dt);
    if (adService) {
        adService->ManualUpdate();
    }
    analytics_->ManualUpdate();
    UpdateOverlay(dt);
    SendAttributionOnce();
}

void SystemService::StepPlayTime(float dt) {
    // Play time: frames in which no full-screen ad plays.
    const bool adPlaying = AdPlaying();
    if (!adPlaying) {
        // Changed in memory only; it reaches storage with the next save.
        saveData().totalPlayTime += dt;
        // Gets the level's time and frame count as they stood before this frame, with this frame's
        // length apart. Swapping this with the next call would hand over counters that already
        // include it.
        resolution_.OnPlayFrame(levelEvents_.LevelTime(), levelEvents_.LevelFrames(), dt);
        levelEvents_.OnPlayFrame(dt);
    }
    // Stepped during an ad too, with the same flag that decided about play time, so both agree on
    // this frame.
    ads_.ManualUpdate(dt, adPlaying);
}

// The overlay canvas is enabled while at least one thing on it shows: an ad service view, the
// no-connection window, the debug menu, the level buttons or the FPS view. A new overlay element
// has to be added here, or it stays unseen when nothing else is up.
void SystemService::UpdateOverlay(float dt) {
    bool visible = adService && adService->AnyVisible();
    if (NoConnectionWindow* window = noConnectionWindow_.get()) {
        // Stepped even when the canvas is already known to be needed, and before its visibility is
        // read, so a window that opens in this step counts in the same frame.
        window->ManualUpdate(dt);
        visible = visible || window->Visible();
    }
    if (debugMenu_) {
        visible = visible || debugMenu_->Visible();
    }
    visible = visible || (levelButtonsRoot && levelButtonsRoot->activeSelf());
    if (fpsView_) {
        visible = visible || fpsView_->Visible();
    }
    // The canvas is touched just when its state has to change.
    if (canvas && canvas->enabled() != visible) {
        canvas->SetEnabled(visible);
    }
}

// Polled from Update until the wrapper has attribution data. The flag lives in memory and not in
// the save record, so the event goes out once per run of the service, not once per install.
void SystemService::SendAttributionOnce() {
    if (attributionSent_ || !adjust_) {
        return;
    }
    const std::shared_ptr<const AdjustWrapper::AttributionInfo> info = adjust_->Attribution();
    if (!info) {
        return;
    }
    attributionSent_ = true;
    // A missing cost amount is sent as 0.0, so in the reports it looks the same as a cost of zero.
    analytics_->AddEvent(std::string("qv_attribution"),
                         {
                             Param(std::string("attr_ad_id"), info->AdId),
                             Param(std::string("attr_network"), info->Network),
                             Param(std::string("attr_ad_group"), info->AdGroup),
                             Param(std::string("attr_campaign"), info->Campaign),
                             Param(std::string("attr_creative"), info->Creative),
                             Param(std::string("attr_click_label"), info->ClickLabel),
                             Param(std::string("attr_tracker_name"), info->TrackerName),
                             Param(std::string("attr_tracker_token"), info->TrackerToken),
                             Param(std::string("attr_cost_type"), info->CostType),
                             Param(std::string("attr_cost_amount"), info->CostAmount.value_or(0.0)),
                             Param(std::string("attr_cost_currency"), info->CostCurrency),
                             Param(std::string("attr_fb_install_referrer"), info->FbInstallReferrer),
                         });
    scene().log().Info(info->ToString());
}

// The save store is left for the destructor, so Save still works after this. OnPurchase and
// LastError test their pointers and fall back to doing nothing and to an empty error.
void SystemService::OnDestroy() {
    // The log and low-memory listeners go with the reporter; the queue goes before its wrappers.
    logReporter_.reset();
    analytics_.reset();
    firebase_.reset();
}

} // namespace Velkor::HyperCasual
