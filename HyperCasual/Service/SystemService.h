#pragma once

#include "Engine/Assets/Template.h"
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Engine/Core/Transform.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Canvas.h"
#include "HyperCasual/AbTests/AbTestEntry.h"
#include "HyperCasual/AbTests/AbTestValueList.h"
#include "HyperCasual/Ads/AdService.h"
#include "HyperCasual/Ads/InterstitialPacing.h"
#include "HyperCasual/Ads/ServiceAds.h"
#include "HyperCasual/Analytics/LevelEvents.h"
#include "HyperCasual/Debug/DebugMenuSource.h"
#include "HyperCasual/Debug/HiddenCommand.h"
#include "HyperCasual/Resolution/ResolutionSettings.h"
#include "HyperCasual/Resolution/StoredResolution.h"
#include "HyperCasual/Save/SaveData.h"
#include "HyperCasual/Save/SaveDataStore.h"
#include "HyperCasual/Sound/SoundManager.h"
#include "HyperCasual/Vibration/IVibrator.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Velkor::HyperCasual {

class NoConnectionWindow;

class AdaptiveResolution;
class AdjustWrapper;
class Analytics;
class DebugMenu;
class FirebaseWrapper;
class FpsView;
class LogReporter;
class SwitchedVibrator;
struct StoreItem;

// The one scene component of the casual-game layer that the game talks to. The scene driver calls
// ManualStart once; from then on the service owns the save record and reports level events, runs the
// analytics queue around the attribution wrapper (the CPI kit's, in a game that has one) and later the
// app-analytics wrapper, starts the ad service and paces interstitials, adapts the rendering resolution,
// draws the A/B groups once per install, listens to the log and the low-memory notice, drives the sound
// manager, and offers vibration behind the stored switch. Its own per-frame step runs only after ManualStart.
//
// The level operations, the group view and the interstitial offer are virtual so that the game's
// tests can watch the driver's calls. Main thread only.
class SystemService : public Engine::Behaviour, public IVibrator, public DebugMenuSource {
public:
    using SaveData = HyperCasual::SaveData;
    using ResolutionSettings = HyperCasual::ResolutionSettings;

    static constexpr std::string_view playerPrefsSaveDataKey = SaveDataStore::playerPrefsSaveDataKey;
    static constexpr std::string_view buildVersionPath = "Velkor/buildVersion";

    SystemService();
    ~SystemService() override;

    // Editor-set.
    std::int32_t reviewRequestTimeInSeconds = 1200;
    ResolutionSettings resolutionSettings;
    Engine::Ref<HiddenCommand> hiddenCommand;
    Engine::Ref<SoundManager> soundManager;
    Engine::Ref<Engine::Transform> canvasTransform;
    std::shared_ptr<const Engine::Template> debugMenuPrefab;
    Engine::Ref<AdService> adService;
    Engine::Ref<Engine::Canvas> canvas;
    Engine::Ref<Engine::GameObject> levelButtonsRoot;
    Engine::Ref<Engine::Button> prevLevelButton;
    Engine::Ref<Engine::Button> nextLevelButton;

    template <class V>
    void Fields(V& v) {
        v("reviewRequestTimeInSeconds", reviewRequestTimeInSeconds);
        v("resolutionSettings", resolutionSettings);
        v("hiddenCommand", hiddenCommand);
        v("soundManager", soundManager);
        v("canvasTransform", canvasTransform);
        v("debugMenuPrefab", debugMenuPrefab);
        v("adService", adService);
        v("canvas", canvas);
        v("levelButtonsRoot", levelButtonsRoot);
        v("prevLevelButton", prevLevelButton);
        v("nextLevelButton", nextLevelButton);
    }

    // --- start-up ---
    // Once, before anything else: takes the (started) attribution wrapper (none: one of its own that
    // reports nothing, and an error in the log). The service only reads attribution and reports revenue
    // through it; whoever owns the wrapper starts it and reports the level flow to it (the CPI test
    // kit does both; a game without the kit calls the wrapper's ManualStart and its OnLevelStart /
    // OnLevelEnd itself). Then it creates the analytics queue, fixes the frame rate, reads the
    // screen, loads or creates the save record (a first open sends "qv_first_open"), applies the stored
    // resolution, draws the A/B groups on a first start (then runs `onTestGroupAssign`), hooks the log and
    // low-memory notices, starts the sound manager and launches CoStart.
    virtual void ManualStart(Engine::Ref<AdjustWrapper> adjustWrapper,
                             std::vector<AbTestEntryPtr> abTestEntries,
                             std::function<void()> onTestGroupAssign);
    // Creates the no-connection window on the overlay canvas (the game does not).
    void InitNoConnectionWindow(std::int32_t torrelanceSeconds);
    bool started() const { return started_; }
    // CoStart has run to its end: the app-analytics wrapper is attached and the build number read.
    bool coStartFinished() const { return coStartFinished_; }

    // --- A/B groups ---
    // A view of the stored groups; valid for the service's life (a reset is seen through it).
    virtual AbTestValueList GetAbTestValueList() const;

    // --- level events ---
    virtual void OnLevelStart(bool sendEvent, bool enableOpaqueTextureThisLevelOnly);
    virtual void OnLevelEnd(bool sendEvent);
    void OnPastLevelEnd(bool sendEvent);
    void OnLevelFail(bool sendEvent);
    void OnPastLevelFail(bool sendEvent);
    void OnPurchase(const StoreItem& item);

    // --- interstitial and rewarded pacing (the ads module's ServiceAds) ---
    bool WillShowInterstitial(float interval, float additionalTime) const {
        return ads_.WillShowInterstitial(interval, additionalTime);
    }
    // Offers an interstitial once `interval` seconds of play have passed since the last one.
    virtual Engine::Routine CoTryShowInterstitial(float interval, std::optional<std::string> placement) {
        return ads_.CoTryShowInterstitial(interval, std::move(placement));
    }
    void ResetInterstitialTimer() { ads_.ResetInterstitialTimer(); }
    Engine::Routine CoShowRewarded() { return ads_.CoShowRewarded(); }
    void LoadRewarded() { ads_.LoadRewarded(); }
    bool LastInterstitialShown() const { return ads_.LastInterstitialShown(); }
    bool LastRewardedReceived() const { return ads_.LastRewardedReceived(); }
    bool InterstitialReady() const { return ads_.InterstitialReady(); }
    bool RewardedReady() const { return ads_.RewardedReady(); }
    bool AdPlaying() const { return ads_.AdPlaying(); }
    float InterstitialTimer() const { return ads_.InterstitialTimer(); }

    // --- adaptive resolution ---
    float ScreenDpi() const;
    std::int32_t MsaaSamples() const;
    bool ShadowCascaded() const;
    bool HasHighPerformance() const;
    void SetShadowDistanceOverride(float value);
    void ClearShadowDistanceOverride();
    // None before ManualStart, or when the stored resolution could not be applied.
    AdaptiveResolution* resolution() const { return resolution_.adaptive(); }

    // --- the save record (from ManualStart on) ---
    // Writes the whole record; false when it was not written (blocked after a reset, or the store
    // failed; both logged).
    bool Save();
    void ResetSaveData() override;
    void DeleteSaveData();
    template <class T>
    bool SaveUserData(const T& data) {
        return saveDataStore_->SaveUserData(data);
    }
    bool HasUserData() const { return saveDataStore_->HasUserData(); }
    template <class T>
    T LoadUserData() {
        return saveDataStore_->template LoadUserData<T>();
    }
    SaveData& saveData() { return saveDataStore_->saveData(); }
    const SaveData& saveData() const { return saveDataStore_->saveData(); }

    // --- vibration (the game's IVibrator) ---
    bool HasVibrator() const override;
    bool VibrationEnabled() const override;
    void SetEnableVibration(bool enabled) override;
    void VibrateWeak() override;
    void VibrateStrong() override;
    IVibrator& GetVibrator() { return *this; }

    // --- the sound switch (stored in the save record, applied at start-up) ---
    bool SoundEnabled() const;
    // Off mutes the sound manager's master level, on gives back the level it started with; the record
    // is saved at once.
    void SetEnableSound(bool enabled);

    // --- forwarding and debug tools ---
    void ShowMediationDebugger() override { ads_.ShowMediationDebugger(); }
    void ShowCreativeDebugger() override { ads_.ShowCreativeDebugger(); }
    void HideBanner() { ads_.HideBanner(); }
    void CheckAdjustNewAttStatus();
    void RequestInAppReviewForDebug() override;
    void ShowDebugMenu();
    void SetEnableFpsView(bool enabled) override;
    void SetEnableLevelMoveDebug(bool enabled) override;

    // The debug menu's view of the service, and its level moves (the debug level buttons' actions).
    DebugStatus CurrentDebugStatus() const override;
    void MoveToPrevLevelForDebug() override;
    void MoveToNextLevelForDebug() override;

    // --- properties ---
    SoundManager* GetSoundManager() const;
    std::int32_t BuildVersion() const { return buildVersion_; }
    float LevelTime() const { return levelEvents_.LevelTime(); }
    std::int32_t LevelFrames() const { return levelEvents_.LevelFrames(); }
    const std::optional<std::string>& LastError() const;
    // Set by the game; run by the debug previous-level and next-level buttons.
    std::function<void()> OnPrevLevelButton;
    std::function<void()> OnNextLevelButton;

    // What the service owns, for the debug menu and tests; null before ManualStart.
    Analytics* analytics() const { return analytics_.get(); }
    AdjustWrapper* adjust() const { return adjust_.get(); }
    FirebaseWrapper* firebase() const { return firebase_.get(); }
    DebugMenu* debugMenu() const { return debugMenu_.get(); }
    FpsView* fpsView() const { return fpsView_.get(); }
    NoConnectionWindow* noConnectionWindow() const { return noConnectionWindow_.get(); }
    std::int32_t physicalWidth() const { return physicalWidth_; }
    std::int32_t physicalHeight() const { return physicalHeight_; }
    float physicalDpi() const { return physicalDpi_; }
    bool attributionSent() const { return attributionSent_; }

    // The target frame rate for a display refresh rate: the exact ratio plus 0.5, truncated.
    static std::int32_t TargetFrameRateFor(std::uint32_t numerator, std::uint32_t denominator);

    void Update() override;
    void OnDestroy() override;

private:
    Engine::Routine CoStart();
    void FixFrameRate();
    void LoadSaveData();
    void FirstOpen();
    void ApplyStoredResolution();
    void HookLevelButtons();
    void StepPlayTime(float dt);
    void UpdateOverlay(float dt);
    void SendAttributionOnce();
    void ApplySoundSwitch();
    AdPacingServices PacingServices();

    // The save record and the A/B assignment, from ManualStart on.
    std::unique_ptr<SaveDataStore> saveDataStore_;
    std::vector<std::string> noGroups_; // what the group view shows before ManualStart
    std::unique_ptr<Analytics> analytics_;
    std::unique_ptr<FirebaseWrapper> firebase_;
    std::unique_ptr<LogReporter> logReporter_;
    std::unique_ptr<SwitchedVibrator> vibrator_;
    StoredResolution resolution_;
    LevelEvents levelEvents_;
    ServiceAds ads_{[this] { return PacingServices(); }};
    Engine::Ref<AdjustWrapper> adjust_;
    Engine::Ref<DebugMenu> debugMenu_;
    Engine::Ref<FpsView> fpsView_;
    Engine::Ref<NoConnectionWindow> noConnectionWindow_;
    std::optional<std::vector<AbTestEntryPtr>> lastSetAbTestEntries_;

    bool started_ = false;
    bool coStartFinished_ = false;
    bool attributionSent_ = false;
    bool levelStartSaving_ = false; // inside OnLevelStart, which saves the record once at its end
    std::int32_t buildVersion_ = 0;
    std::int32_t physicalWidth_ = 0;
    std::int32_t physicalHeight_ = 0;
    float physicalDpi_ = 0.0f;
    float soundOnMasterVolume_ = 0.0f; // the sound manager's master level while sound is on
};

} // namespace Velkor::HyperCasual
