#pragma once

#include "Engine/Assets/Template.h"
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Engine/Input/EventHandlers.h"
#include "Engine/Platform/RefreshRate.h"
#include "Engine/Render/Components/ParticleSystem.h"
#include "Engine/UI/Button.h"
#include "Game/AbTests.h"
#include "Game/EffectPool.h"
#include "Game/FollowCamera.h"
#include "Game/HeroSettings.h"
#include "Game/InstructionHint.h"
#include "Game/LevelProgressView.h"
#include "Game/StoredLevelIndex.h"
#include "Game/ThemeMusic.h"
#include "HyperCasual/CpiTest/CpiTestKit.h"
#include "HyperCasual/Service/SystemService.h"
#include "HyperCasual/Touch/FullScreenInputHandler.h"
#include "HyperCasual/Ui/LevelComplete.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tarnwick {

class Level;

// The scene driver: the one game component the engine drives. At its first frame it fixes the frame
// rate, reads the stored level index, creates the A/B tests, starts the system service and loads the
// level table. Then it plays levels one after another with the level routine, feeds the main touch
// pointer to the level every frame and physics step, and advances the physics itself: the world moves
// only here, and only while a level is active.
class Main : public Engine::Behaviour, public Engine::IPointerDownHandler, public Engine::IPointerUpHandler {
public:
    // The preference under which the raw level index is kept. It grows by one per cleared level
    // (see LevelIndex.h for its end); a load reduces it to a table position.
    static constexpr std::string_view levelIndexKey = StoredLevelIndex::key;

    // Editor-set.
    Engine::Ref<Velkor::HyperCasual::LevelComplete> levelComplete;
    Engine::Ref<Velkor::HyperCasual::FullScreenInputHandler> inputHandler;
    Engine::Ref<Velkor::HyperCasual::SystemService> systemService;
    Engine::Ref<Velkor::HyperCasual::CpiTestKit> cpiTestKit;
    Engine::Ref<Tarnwick::FollowCamera> FollowCamera;
    Engine::Ref<Engine::Button> RestartButton;
    // The hook-point template the hero instantiates where it aims, and the speed lines it drives.
    std::shared_ptr<const Engine::Template> HookPointPrefab;
    Engine::Ref<Engine::ParticleSystem> SpeedEffect;
    // The in-play level label and progress bar, and the burst played around the hero at a clear.
    Engine::Ref<Tarnwick::LevelProgressView> ProgressView;
    std::shared_ptr<const Engine::Template> ConfettiPrefab;
    // The first-play instruction; none shows none.
    Engine::Ref<Tarnwick::InstructionHint> instructionHint;

    // The game's A/B tests with their assigned values; created at the first frame.
    std::unique_ptr<AbTests> abTests;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    // Pointer events that reach the driver's own object go to the touch input.
    void OnPointerDown(const Engine::PointerEventData& eventData) override;
    void OnPointerUp(const Engine::PointerEventData& eventData) override;

    // One run: load the level, wait for its end or a level move, and after a clear show the panel,
    // advance and store the index at once, wait the panel's seconds and offer an interstitial.
    Engine::Routine CoLevel();
    // Replaces the current level by a fresh instance of the level at the index and announces its
    // start. Throws when the level's asset is missing or broken.
    void LoadLevel();
    void LoadLevelTable();

    // What the hero of each level is handed as the level starts: the assigned groups of the tests it
    // reads (empty before the tests exist or for an unassigned one), the speed lines and the
    // hook-point template.
    HeroSettings heroSettings() const;

    // The current level; null while none is loaded.
    Level* level() const { return level_.get(); }
    std::int32_t levelIndex() const { return levelIndex_; }
    // The level as the player counts it, from 1: the index plus one (a table position below 0).
    std::int64_t LevelNumber() const;
    const std::vector<std::string>& levelNames() const { return *levelNames_; }
    std::optional<std::int32_t> levelMoveRequest() const { return levelMoveRequest_; }
    bool coLevelRunning() const { return coLevelRunning_; }
    // The name the current level was loaded by, and how many loads have succeeded so far.
    const std::string& levelName() const { return levelName_; }
    std::int64_t levelLoadCount() const { return levelLoadCount_; }
    // How many clears the level routine has handled (each: the save, the level's end reports, the
    // confetti and the panel).
    std::int64_t levelClearCount() const { return levelClearCount_; }
    // The music of the current level's theme.
    const ThemeMusic& music() const { return music_; }

    // The target frame rate for a display: its refresh rate in single precision, rounded to the
    // nearest integer with ties to even.
    static std::int32_t TargetFrameRateFor(Engine::RefreshRate refreshRate);

    template <class V>
    void Fields(V& v) {
        v("levelComplete", levelComplete);
        v("inputHandler", inputHandler);
        v("systemService", systemService);
        v("cpiTestKit", cpiTestKit);
        v("FollowCamera", FollowCamera);
        v("RestartButton", RestartButton);
        v("HookPointPrefab", HookPointPrefab);
        v("SpeedEffect", SpeedEffect);
        v("ProgressView", ProgressView);
        v("ConfettiPrefab", ConfettiPrefab);
        v("instructionHint", instructionHint);
    }

private:
    void FetchAbTests();
    void StoreLevelIndex();
    // The moment the routine sees the clear, before the panel: the confetti and the panel's line.
    // Whatever else greets a clear (haptics) belongs here too.
    void OnCleared();
    // The restart button and key: a failed load is logged, not thrown into the input layer. Ignored
    // from a clear until the next level loads.
    void Restart();

    std::shared_ptr<const std::vector<std::string>> levelNames_ =
        std::make_shared<const std::vector<std::string>>(std::vector<std::string>{"Level0"});
    Engine::Ref<Level> level_;
    std::int32_t levelIndex_ = 0;
    std::optional<std::int32_t> levelMoveRequest_;
    bool coLevelRunning_ = false;
    // From a clear (its successor's index stored) until the next run loads that level.
    bool awaitingNextLevel_ = false;
    std::string levelName_;
    std::int64_t levelLoadCount_ = 0;
    std::int64_t levelClearCount_ = 0;
    EffectPool confetti_;
    ThemeMusic music_;
};

} // namespace Tarnwick
