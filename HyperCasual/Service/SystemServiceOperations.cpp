// The operations the system service offers the game and its tools: level events, the ads, the
// resolution, the save record, vibration and the debug tools. Each forwards to the module that does
// the work; this file only decides what the service passes on.
#include "Engine/Assets/Resources.h"
#include "Engine/Core/Scene.h"
#include "Engine/Storage/PreferenceFile.h"
#include "HyperCasual/Ads/AdService.h"
#include "HyperCasual/Analytics/Analytics.h"
#include "HyperCasual/Analytics/LogReporter.h"
#include "HyperCasual/Attribution/AdjustWrapper.h"
#include "HyperCasual/Connection/NoConnectionWindow.h"
#include "HyperCasual/Debug/DebugMenu.h"
#include "HyperCasual/Debug/FpsView.h"
#include "HyperCasual/Review/StoreReview.h"
#include "HyperCasual/Service/SystemService.h"
#include "HyperCasual/Sound/SoundManager.h"
#include "HyperCasual/Vibration/SwitchedVibrator.h"

#include <fmt/format.h>

namespace Velkor::HyperCasual {

// --- level events ---

void SystemService::OnLevelStart(bool sendEvent, bool enableOpaqueTextureThisLevelOnly) {
    // There is no record before ManualStart, and the play time below is read from it.
    if (!started_) {
        scene().log().Error("SystemService.OnLevelStart before ManualStart is ignored");
        return;
    }
    // The level that ends here measured the frame rate before its counters start again. A resolution
    // it changes goes into the record with the level start's own save: one commit per level start.
    // That commit holds statistics and the measured resolution, nothing a player chose or earned, so
    // it is written but not synced: the game's next durable save (its clear) syncs it, and a killed
    // process loses none of it.
    levelStartSaving_ = true;
    // The save callback given in ApplyStoredResolution checks the flag set around this call and
    // skips its own write.
    resolution_.OnLevelStart(levelEvents_.LevelTime(), levelEvents_.LevelFrames());
    levelStartSaving_ = false;
    levelEvents_.OnLevelStart(sendEvent, saveData().totalPlayTime);
    if (saveDataStore_) {
        saveDataStore_->Save(Engine::SaveDurability::WithNextDurableSave);
    }
    // Set at each level start, so a level that passes false takes back what the one before it
    // asked for. It comes after the save and is not part of that write.
    resolution_.SetOpaqueTexture(enableOpaqueTextureThisLevelOnly);
}

// The null name stands for the plain level end. The three variants below go through the same call
// with an event name of their own, so they differ in name and not in the play time they pass.
void SystemService::OnLevelEnd(bool sendEvent) {
    if (started_) {
        levelEvents_.SendLevelEnd(sendEvent, nullptr, saveData().totalPlayTime);
    }
}

void SystemService::OnPastLevelEnd(bool sendEvent) {
    if (started_) {
        levelEvents_.SendLevelEnd(sendEvent, "qv_past_level_end", saveData().totalPlayTime);
    }
}

void SystemService::OnLevelFail(bool sendEvent) {
    if (started_) {
        levelEvents_.SendLevelEnd(sendEvent, "qv_level_fail", saveData().totalPlayTime);
    }
}

void SystemService::OnPastLevelFail(bool sendEvent) {
    if (started_) {
        levelEvents_.SendLevelEnd(sendEvent, "qv_past_level_fail", saveData().totalPlayTime);
    }
}

void SystemService::OnPurchase(const StoreItem& item) {
    // Tests the queue and not started_, because OnDestroy drops the queue while started_ stays
    // true.
    if (analytics_) {
        analytics_->AddPurchaseEvent(item);
    }
}

// --- the ads ---

AdPacingServices SystemService::PacingServices() {
    // Collected on request: ads_ holds a function that calls this, so it sees the current window,
    // record and queue although it was constructed before they existed. The record and queue
    // pointers are borrowed and are null before ManualStart.
    AdPacingServices services;
    services.owner = Engine::Ref<Engine::Behaviour>(this);
    services.adService = adService;
    services.soundManager = soundManager;
    services.noConnectionWindow = noConnectionWindow_;
    services.saveData = saveDataStore_.get();
    services.analytics = analytics_.get();
    services.reviewRequestTimeInSeconds = reviewRequestTimeInSeconds;
    return services;
}

// --- adaptive resolution ---

void SystemService::ApplyStoredResolution() {
    // A resolution the measurements move mid-level is written at once and synced with the next
    // durable save, like the level start's.
    resolution_.Apply(scene(), resolutionSettings, saveData(), [this] {
        // During a level start the flag is set and the write is left to OnLevelStart; otherwise a
        // changed resolution would be written twice.
        if (!levelStartSaving_ && saveDataStore_) {
            saveDataStore_->Save(Engine::SaveDurability::WithNextDurableSave);
        }
    });
}

// This and the three getters below read the save record without a test, so they may be called from
// ManualStart on and not before.
float SystemService::ScreenDpi() const {
    return saveData().urpDpi;
}

std::int32_t SystemService::MsaaSamples() const {
    return saveData().msaa;
}

bool SystemService::ShadowCascaded() const {
    return saveData().shadowCascadeEnabled;
}

bool SystemService::HasHighPerformance() const {
    // True while the stored rendering dpi has not been lowered beneath the screen's own: with a
    // screen of 440, a stored 440 gives true and a stored 320 gives false.
    return saveData().urpDpi >= physicalDpi_;
}

void SystemService::SetShadowDistanceOverride(float value) {
    resolution_.SetShadowDistanceOverride(value);
}

void SystemService::ClearShadowDistanceOverride() {
    resolution_.ClearShadowDistanceOverride();
}

// --- A/B groups and the save record ---

AbTestValueList SystemService::GetAbTestValueList() const {
    // Before ManualStart the view is built on an empty list that belongs to the service. Such a
    // view does not switch to the store later, so ask for a new one after the start.
    return saveDataStore_ ? saveDataStore_->GetAbTestValueList() : AbTestValueList(&noGroups_);
}

bool SystemService::Save() {
    // Without a store there is nothing to write, and the answer is false as for a failed write.
    return saveDataStore_ && saveDataStore_->Save();
}

void SystemService::ResetSaveData() {
    if (!saveDataStore_) {
        scene().log().Error("No AB TestEntries Set. ResetSaveData() is ignored.");
        return;
    }
    saveDataStore_->ResetSaveData();
}

void SystemService::DeleteSaveData() {
    if (saveDataStore_) {
        saveDataStore_->DeleteSaveData();
    }
}

// --- vibration ---

bool SystemService::HasVibrator() const {
    // Before ManualStart there is no vibrator: both questions answer false, and the calls below do
    // nothing.
    return vibrator_ && vibrator_->HasVibrator();
}

bool SystemService::VibrationEnabled() const {
    return vibrator_ && vibrator_->VibrationEnabled();
}

void SystemService::SetEnableVibration(bool enabled) {
    // A choice made before ManualStart is dropped, not kept for later.
    if (vibrator_) {
        vibrator_->SetEnableVibration(enabled);
    }
}

void SystemService::VibrateWeak() {
    if (vibrator_) {
        vibrator_->VibrateWeak();
    }
}

void SystemService::VibrateStrong() {
    if (vibrator_) {
        vibrator_->VibrateStrong();
    }
}

// --- the sound switch ---

bool SystemService::SoundEnabled() const {
    // With no record yet, sound counts as on.
    return !saveDataStore_ || saveData().soundEnabled;
}

void SystemService::SetEnableSound(bool enabled) {
    if (!saveDataStore_) {
        return;
    }
    // The record has to change first, because ApplySoundSwitch reads the switch back from it.
    saveData().soundEnabled = enabled;
    Save();
    ApplySoundSwitch();
}

void SystemService::ApplySoundSwitch() {
    if (SoundManager* sound = soundManager.get()) {
        // The level is in decibels, where 0 is unity gain and not silence, so off uses the
        // manager's own silence threshold. On gives back the level noted in ManualStart.
        sound->SetMasterVolume(SoundEnabled() ? soundOnMasterVolume_ : sound->SilenceThresholdDb());
    }
}

// --- forwarding and the debug tools ---

void SystemService::CheckAdjustNewAttStatus() {
    if (adjust_) {
        adjust_->CheckNewAttStatus();
    }
}

// Asks straight away, without looking at reviewRequestTimeInSeconds.
void SystemService::RequestInAppReviewForDebug() {
    StartRoutine(StoreReview::CoRequestReview(scene()));
}

void SystemService::InitNoConnectionWindow(std::int32_t torrelanceSeconds) {
    if (!canvasTransform) {
        scene().log().Error("SystemService.InitNoConnectionWindow: no canvasTransform to put the window on");
        return;
    }
    try {
        NoConnectionWindow& window = NoConnectionWindow::Instantiate(*canvasTransform);
        window.ManualStart(torrelanceSeconds);
        // Stored once the window has started without an exception; from then on UpdateOverlay
        // steps it and the ad pacing receives it. After a failure the member keeps its former
        // value.
        noConnectionWindow_ = &window;
    } catch (const std::exception& error) {
        scene().log().Exception(error.what());
    }
}

// The menu is created at the first call and reused afterwards.
void SystemService::ShowDebugMenu() {
    if (!debugMenu_) {
        Engine::Transform* parent = canvasTransform.get();
        DebugMenu* menu = nullptr;
        if (debugMenuPrefab) {
            menu = scene().Instantiate(*debugMenuPrefab, parent).GetComponent<DebugMenu>();
        }
        // Reached with no prefab, and also with a prefab that carries no DebugMenu on its object;
        // a bare object then gets the component, so there is a menu either way.
        if (menu == nullptr) {
            menu = &scene().CreateGameObject("DebugMenu", parent).AddComponent<DebugMenu>();
        }
        menu->ManualStart(*this, Engine::Ref<Engine::Behaviour>(this));
        debugMenu_ = menu;
    }
    debugMenu_->Show();
}

void SystemService::SetEnableFpsView(bool enabled) {
    // Turning the view off does not create one just to hide it.
    if (!enabled) {
        if (fpsView_) {
            fpsView_->Hide();
        }
        return;
    }
    if (!fpsView_) {
        std::shared_ptr<const Engine::Template> view;
        if (auto* resources = scene().FindService<Engine::Resources>()) {
            view = resources->Load<Engine::Template>(FpsView::templatePath);
        }
        FpsView* created =
            view ? scene().Instantiate(*view, canvasTransform.get()).GetComponent<FpsView>() : nullptr;
        // Covers both a template that was not found and one without an FpsView. The member stays
        // empty, so the next attempt to enable the view tries the load again.
        if (created == nullptr) {
            scene().log().Error(
                fmt::format("SystemService.SetEnableFpsView: no FPS view at \"{}\"", FpsView::templatePath));
            return;
        }
        fpsView_ = created;
    }
    fpsView_->Show();
}

void SystemService::SetEnableLevelMoveDebug(bool enabled) {
    if (levelButtonsRoot) {
        // An active root also makes UpdateOverlay enable the canvas that the buttons are drawn on.
        levelButtonsRoot->SetActive(enabled);
    }
}

DebugStatus SystemService::CurrentDebugStatus() const {
    DebugStatus status;
    status.started = started_;
    // The values below come from the save record, which does not exist yet; the other fields keep
    // their defaults.
    if (!started_) {
        return status;
    }
    status.buildVersion = buildVersion_;
    status.physicalWidth = physicalWidth_;
    status.physicalHeight = physicalHeight_;
    status.physicalDpi = physicalDpi_;
    status.screenDpi = ScreenDpi();
    status.msaaSamples = MsaaSamples();
    status.shadowCascaded = ShadowCascaded();
    status.highPerformance = HasHighPerformance();
    status.levelTime = LevelTime();
    status.totalPlayTime = saveData().totalPlayTime;
    status.testGroupValues = saveData().testGroupValues;
    status.lastError = LastError();
    return status;
}

void SystemService::MoveToPrevLevelForDebug() {
    // Runs the same handler as the on-screen button, so the menu and the button move the level in
    // the same way.
    if (OnPrevLevelButton) {
        OnPrevLevelButton();
    }
}

void SystemService::MoveToNextLevelForDebug() {
    if (OnNextLevelButton) {
        OnNextLevelButton();
    }
}

SoundManager* SystemService::GetSoundManager() const {
    return soundManager.get();
}

const std::optional<std::string>& SystemService::LastError() const {
    // The function returns a reference, so the empty answer needs an object that outlives the
    // call. It is given before ManualStart has made the reporter and again after OnDestroy.
    static const std::optional<std::string> none;
    return logReporter_ ? logReporter_->LastError() : none;
}

} // namespace Velkor::HyperCasual
