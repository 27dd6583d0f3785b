#include "Game/Main.h"

#include "Engine/Assets/Resources.h"
#include "Engine/Assets/Template.h"
#include "Engine/Core/Scene.h"
#include "Engine/Input/Keyboard.h"
#include "Engine/Physics/PhysicsWorld.h"
#include "Engine/Platform/Screen.h"
#include "Engine/Render/Components/PreloadDrawing.h"
#include "Engine/Storage/PreferenceStore.h"
#include "Engine/UI/Button.h"
#include "Game/FollowCamera.h"
#include "Game/Level.h"
#include "Game/LevelIndex.h"
#include "Game/LevelTable.h"
#include "Game/Player.h"
#include "HyperCasual/AbTests/AbTestOverrides.h"
#include "HyperCasual/CpiTest/CpiTestKit.h"
#include "HyperCasual/Service/SystemService.h"
#include "HyperCasual/Touch/FullScreenInputHandler.h"
#include "HyperCasual/Ui/LevelComplete.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>
#include <stdexcept>

namespace Tarnwick {

namespace {
const std::string_view missingLevelMessage = "レベルがないよ!! ファイル名=";
const std::string_view placedLevelWarning =
    "シーンに置いてあるレベルを使います。Resourcesからロードしません。";
const std::string_view missingTableWarning = "LevelTableが見つからなかったのでDefaultを使います";
constexpr float levelCompleteWait = 3.0f;
constexpr float interstitialInterval = 30.0f;

Engine::PreferenceStore& PreferencesOf(const Engine::Scene& scene) {
    auto* preferences = scene.FindService<Engine::PreferenceStore>();
    if (preferences == nullptr) {
        throw std::logic_error("Main needs the scene's PreferenceStore service");
    }
    return *preferences;
}

template <class T>
T& Required(const Engine::Ref<T>& reference, std::string_view field) {
    if (!reference) {
        throw std::logic_error(fmt::format("Main.{} is not set", field));
    }
    return *reference;
}
} // namespace

std::int32_t Main::TargetFrameRateFor(Engine::RefreshRate refreshRate) {
    // Rounded in single precision with ties to even, so a ratio of exactly 60.5 gives 60.
    return static_cast<std::int32_t>(std::nearbyint(static_cast<float>(refreshRate.value())));
}

void Main::Start() {
    if (const auto* screen = scene().FindService<Engine::Screen>()) {
        scene().application().SetTargetFrameRate(TargetFrameRateFor(screen->refreshRate()));
    }
    levelIndex_ = StoredLevelIndex::Read(PreferencesOf(scene()), scene().log());
    if (Engine::Button* button = RestartButton.get()) {
        button->onClick().AddListener([self = Engine::Ref<Main>(this)] {
            if (self) {
                self->Restart();
            }
        });
    }
    if (auto* keyboard = scene().FindService<Engine::Keyboard>()) {
        keyboard->SetRestartAction([self = Engine::Ref<Main>(this)] {
            if (self) {
                self->Restart();
            }
        });
    }

    abTests = std::make_unique<AbTests>(scene().log());
    auto entries = abTests->CreateEntries();
    auto& service = Required(systemService, "systemService");
    service.ManualStart(Required(cpiTestKit, "cpiTestKit").GetAdjustWrapper(), std::move(entries), {});
    // A later press before the routine applies the request overwrites it: requests do not add up.
    service.OnPrevLevelButton = [self = Engine::Ref<Main>(this)] {
        if (self) {
            self->levelMoveRequest_ = -1;
        }
    };
    service.OnNextLevelButton = [self = Engine::Ref<Main>(this)] {
        if (self) {
            self->levelMoveRequest_ = +1;
        }
    };
    FetchAbTests();
    LoadLevelTable();
}

void Main::FetchAbTests() {
    const auto assigned = Required(systemService, "systemService").GetAbTestValueList();
    const auto* overrides = scene().FindService<Velkor::HyperCasual::AbTestOverrides>();
    if (overrides == nullptr || overrides->groups.empty()) {
        abTests->FetchAssigned(assigned);
        return;
    }
    // Forced groups replace the assigned ones in a copy; the stored groups stay untouched.
    const std::vector<std::string> raw =
        Velkor::HyperCasual::OverriddenGroupValues(assigned, abTests->CreateEntries(), *overrides);
    abTests->FetchAssigned(Velkor::HyperCasual::AbTestValueList(&raw));
}

void Main::LoadLevelTable() {
    Engine::Resources& resources = Engine::Resources::Of(scene());
    auto table = LevelTable::Load(resources, abTests->LevelTableName);
    if (!table) {
        scene().log().Warning(missingTableWarning);
        table = LevelTable::Load(resources, std::string(LevelTable::DefaultName));
    }
    if (table && !table->LevelNames().empty()) {
        // The table's own list, held through the table.
        levelNames_ = std::shared_ptr<const std::vector<std::string>>(table, &table->LevelNames());
    }
}

void Main::Update() {
    if (!coLevelRunning_) {
        coLevelRunning_ = true;
        StartRoutine(CoLevel());
    }
    const float dt = scene().time().deltaTime();
    if (Level* current = level_.get(); current != nullptr && current->gameObject().activeInHierarchy()) {
        const auto& pointer = Required(inputHandler, "inputHandler").MainPointer();
        current->ManualUpdate(dt, pointer.Down(), pointer.ScreenPosition(),
                              pointer.NormalizedScreenPosition());
    }
    if (Tarnwick::FollowCamera* camera = FollowCamera.get()) {
        camera->ManualUpdate(dt);
    }
    if (Tarnwick::LevelProgressView* view = ProgressView.get(); view != nullptr && level_) {
        view->SetProgress(level_->Progress());
    }
    music_.ManualUpdate(systemService ? systemService->GetSoundManager() : nullptr);
}

void Main::FixedUpdate() {
    const float dt = scene().time().fixedDeltaTime();
    Level* current = level_.get();
    if (current == nullptr || !current->gameObject().activeInHierarchy()) {
        return;
    }
    const auto& pointer = Required(inputHandler, "inputHandler").MainPointer();
    current->ManualFixedUpdate(dt, pointer.Down(), pointer.NormalizedScreenPosition());
    Engine::PhysicsWorld::Of(scene()).Simulate(dt);
}

void Main::OnDestroy() {
    if (auto* keyboard = scene().FindService<Engine::Keyboard>()) {
        keyboard->SetRestartAction({});
    }
}

void Main::OnPointerDown(const Engine::PointerEventData& eventData) {
    Required(inputHandler, "inputHandler").OnPointerDown(eventData);
}

void Main::OnPointerUp(const Engine::PointerEventData& eventData) {
    Required(inputHandler, "inputHandler").OnPointerUp(eventData);
}

Engine::Routine Main::CoLevel() {
    awaitingNextLevel_ = false;
    LoadLevel();
    const Engine::AsyncOperation unload = Engine::Resources::Of(scene()).UnloadUnusedAssets();
    while (!unload.isDone()) {
        co_await Engine::NextFrame();
    }
    // The level is read afresh each frame: a restart replaces it under the routine. Without one (a
    // restart whose load failed) the run waits for the next restart.
    while ((level_ == nullptr || !level_->End()) && !levelMoveRequest_) {
        co_await Engine::NextFrame();
    }
    if (levelMoveRequest_) {
        levelIndex_ = SteppedLevelIndex(levelIndex_, *levelMoveRequest_, levelNames_->size());
        levelMoveRequest_.reset();
        StoreLevelIndex();
    } else if (level_->Cleared()) {
        ++levelClearCount_;
        OnCleared();
        if (levelComplete) {
            levelComplete->Show();
        }
        if (InstructionHint* hint = instructionHint.get()) {
            hint->OnLevelCleared();
        }
        Required(systemService, "systemService").VibrateStrong();
        // True only for the last table entry on the first pass: the index is not reduced here.
        const bool justLooped =
            static_cast<std::size_t>(levelIndex_) + 1 == levelNames_->size() && levelIndex_ >= 0;
        Required(cpiTestKit, "cpiTestKit").OnLevelEnd(justLooped);
        Required(systemService, "systemService").OnLevelEnd(true);
        // Stored at the clear, not after the panel: an exit during the wait keeps the clear. This
        // commit carries the record and the first-clear flag too, so the next level start, which moves
        // only the play time, needs no durable write of its own.
        levelIndex_ = SteppedLevelIndex(levelIndex_, 1, levelNames_->size());
        StoreLevelIndex();
        awaitingNextLevel_ = true;
        co_await Engine::WaitForSeconds(levelCompleteWait);
        co_await Required(systemService, "systemService")
            .CoTryShowInterstitial(interstitialInterval, std::nullopt);
    }
    coLevelRunning_ = false;
}

HeroSettings Main::heroSettings() const {
    HeroSettings settings;
    if (const AbTests* tests = abTests.get()) {
        settings.controlScheme = tests->ControlSchemeName.value_or(std::string());
        settings.effect = tests->EffectName.value_or(std::string());
        settings.horizontalMove = tests->HorizontalMoveName.value_or(std::string());
        settings.nearMiss = tests->NearMissName.value_or(std::string());
        settings.speedEffect = tests->SpeedEffectName.value_or(std::string());
    }
    settings.speedLines = SpeedEffect;
    settings.hookPointPrefab = HookPointPrefab;
    const Engine::Ref<Velkor::HyperCasual::SystemService> service = systemService;
    settings.onHookCaught = [service] {
        if (service) {
            service->VibrateWeak();
        }
    };
    settings.onCrash = [service] {
        if (service) {
            service->VibrateStrong();
        }
    };
    return settings;
}

std::int64_t Main::LevelNumber() const {
    if (levelIndex_ < 0) {
        return static_cast<std::int64_t>(TablePosition(levelIndex_, levelNames_->size())) + 1;
    }
    return static_cast<std::int64_t>(levelIndex_) + 1;
}

void Main::OnCleared() {
    if (levelComplete) {
        levelComplete->SetCaption(fmt::format("Level {} cleared", LevelNumber()));
    }
    const Tarnwick::Player* hero = level_ ? level_->Player() : nullptr;
    if (ConfettiPrefab != nullptr && hero != nullptr && hero->RootBone) {
        // Above where the caught hero comes to rest, a few metres on, so the follow camera looks
        // at the pieces falling; under the level, so a burst still falling when the next level
        // loads goes with it.
        const glm::vec3 above = hero->RootBone->position() + glm::vec3(0.0f, 4.0f, 5.0f);
        if (confetti_.prefab() != ConfettiPrefab) {
            confetti_.Prepare(scene(), ConfettiPrefab, &level_->transform(), 0);
        }
        confetti_.Spawn(above, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), &level_->transform());
    }
}

void Main::StoreLevelIndex() {
    Engine::PreferenceStore& preferences = PreferencesOf(scene());
    StoredLevelIndex::Write(preferences, levelIndex_);
    // The service's save commits every pending preference: the index and the save record go to disk
    // in one transaction. Without a record to write (none yet, or saves blocked) the index goes alone.
    auto* service = systemService.get();
    if (service == nullptr || !service->Save()) {
        preferences.Save();
    }
}

void Main::LoadLevel() {
    if (levelComplete) {
        levelComplete->Hide();
    }
    if (Level* old = level_.get()) {
        old->gameObject().SetActive(false);
        scene().Destroy(old->gameObject());
        level_.Reset();
    }
    std::shared_ptr<const void> content; // what the level is made from, none for a placed one
    if (Level* placed = gameObject().GetComponentInChildren<Level>()) {
        scene().log().Warning(placedLevelWarning);
        level_ = placed;
        levelName_ = placed->gameObject().name();
    } else {
        const std::string& name = (*levelNames_)[TablePosition(levelIndex_, levelNames_->size())];
        const auto asset = Engine::Resources::Of(scene()).Load<Engine::Template>(name);
        if (!asset) {
            throw std::runtime_error(std::string(missingLevelMessage) + name);
        }
        Engine::GameObject& instance = scene().Instantiate(*asset, &transform());
        Level* loaded = instance.GetComponent<Level>();
        if (loaded == nullptr) {
            scene().Destroy(instance);
            throw std::runtime_error(
                fmt::format("{}: the level's root has no Level component", asset->file().string()));
        }
        level_ = loaded;
        levelName_ = name;
        content = asset;
    }
    ++levelLoadCount_;
    // The clear's burst is made with the level, so the clear itself makes no objects.
    confetti_.Prepare(scene(), ConfettiPrefab, &level_->transform(), 1);
    music_.SetLevel(levelName_);
    const HeroSettings settings = heroSettings();
    level_->ManualStart(settings);
    if (InstructionHint* hint = instructionHint.get()) {
        hint->OnLevelStart(*level_, settings.controlScheme, content);
    }
    // What shows up only in play (hook points, pieces, effects, jets) is made ready to draw now, not
    // on its first frame on screen.
    Engine::PreloadDrawing(level_->gameObject());
    Tarnwick::Player* hero = level_->Player();
    if (hero == nullptr || !hero->RootBone) {
        throw std::runtime_error(fmt::format("the level \"{}\" has no Player with a RootBone", levelName_));
    }
    if (Tarnwick::FollowCamera* camera = FollowCamera.get()) {
        camera->ManualStart(*hero->RootBone);
    }
    if (Tarnwick::LevelProgressView* view = ProgressView.get()) {
        view->SetLevelNumber(LevelNumber());
        view->SetProgress(level_->Progress());
    }
    Required(cpiTestKit, "cpiTestKit").OnLevelStart();
    Required(systemService, "systemService").OnLevelStart(true, false);
}

void Main::Restart() {
    if (awaitingNextLevel_) {
        // The cleared level is over and its successor already stored: the panel's wait leads to it.
        return;
    }
    try {
        LoadLevel();
    } catch (const std::exception& error) {
        scene().log().Exception(error.what());
    }
}

} // namespace Tarnwick
