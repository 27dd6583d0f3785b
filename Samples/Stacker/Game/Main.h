#pragma once

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Engine/Render/Components/Camera.h"
#include "Engine/UI/Text.h"
#include "HyperCasual/Attribution/AdjustWrapper.h"
#include "HyperCasual/Service/SystemService.h"
#include "Samples/Stacker/Game/AbTests.h"
#include "Samples/Stacker/Game/Palette.h"
#include "Samples/Stacker/Game/RisingCamera.h"
#include "Samples/Stacker/Game/StackerRecord.h"
#include "Samples/Stacker/Game/TapInput.h"
#include "Samples/Stacker/Game/Tower.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Stacker {

// The scene driver. At its first frame it starts the attribution wrapper and the system service with
// the game's A/B test, reads the assigned block speed and the stored best score, and starts the music.
// Then it plays runs: a run starts a level; every tap drops the moving block; every `blocksPerLevel`
// blocks clear a level (level end, then the next level's start); a drop that misses fails the level
// and ends the run, which stores the best score in the save record's user data, waits a moment,
// offers an interstitial and starts the next run.
class Main : public Engine::Behaviour {
public:
    // Editor-set.
    Engine::Ref<Velkor::HyperCasual::SystemService> systemService;
    Engine::Ref<Velkor::HyperCasual::AdjustWrapper> adjust;
    Engine::Ref<Stacker::Tower> tower;
    Engine::Ref<Stacker::TapInput> tapInput;
    Engine::Ref<Stacker::RisingCamera> risingCamera;
    Engine::Ref<Engine::Camera> camera;
    Engine::Ref<Engine::Text> scoreText;
    Engine::Ref<Engine::Text> bestText;
    Engine::Ref<Engine::Text> messageText;
    std::int32_t blocksPerLevel = 10;
    float interstitialInterval = 30.0f;
    float runEndPause = 1.2f;
    float messageTime = 0.9f;
    // Slide speeds of the two groups of the BlockSpeed test, units a second; each block adds a share of
    // the speed up to the cap.
    float slowSpeed = 3.2f;
    float fastSpeed = 4.4f;
    float speedGainPerBlock = 0.02f;
    float maxSpeedFactor = 1.6f;
    // Clips under the sound manager's root; volumes in dB.
    std::string musicClip = "Music";
    std::string dropClip = "Drop";
    std::string sliceClip = "Slice";
    std::string perfectClip = "Perfect";
    std::string missClip = "Miss";
    float musicVolume = -8.0f;

    template <class V>
    void Fields(V& v) {
        v("systemService", systemService);
        v("adjust", adjust);
        v("tower", tower);
        v("tapInput", tapInput);
        v("risingCamera", risingCamera);
        v("camera", camera);
        v("scoreText", scoreText);
        v("bestText", bestText);
        v("messageText", messageText);
        v("blocksPerLevel", blocksPerLevel);
        v("interstitialInterval", interstitialInterval);
        v("runEndPause", runEndPause);
        v("messageTime", messageTime);
        v("slowSpeed", slowSpeed);
        v("fastSpeed", fastSpeed);
        v("speedGainPerBlock", speedGainPerBlock);
        v("maxSpeedFactor", maxSpeedFactor);
        v("musicClip", musicClip);
        v("dropClip", dropClip);
        v("sliceClip", sliceClip);
        v("perfectClip", perfectClip);
        v("missClip", missClip);
        v("musicVolume", musicVolume);
    }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The slide speed of the next block: the group's speed, faster with every block of the run.
    float SpeedFor(std::int32_t placed) const;

    // --- what the bot and the tests read ---
    const AbTests* abTests() const { return abTests_.get(); }
    const StackerRecord& record() const { return record_; }
    // Runs started and ended (by a miss) in this process; a restart starts a run without ending one.
    std::int32_t runsStarted() const { return runsStarted_; }
    std::int32_t runsEnded() const { return runsEnded_; }
    bool playing() const { return playing_; }
    std::int32_t score() const { return score_; }
    std::int32_t lastRunScore() const { return lastRunScore_; }
    std::int32_t perfectCount() const { return perfectCount_; }
    std::int32_t levelsCleared() const { return levelsCleared_; }
    float baseSpeed() const { return baseSpeed_; }

private:
    void FetchAbTests();
    void StartRun();
    void Drop();
    void LevelStart();
    Engine::Routine CoRunEnd();
    // Shows `text` for `seconds` (none: messageTime; 0: until the next message).
    void ShowMessage(const std::string& text, std::optional<float> seconds = std::nullopt);
    void ShowScore();
    void PlaySe(const std::string& clip, float pitch = 1.0f);

    std::unique_ptr<AbTests> abTests_;
    StackerRecord record_;
    Palette palette_;
    float baseSpeed_ = 3.2f;
    bool playing_ = false;
    std::int32_t runsStarted_ = 0;
    std::int32_t runsEnded_ = 0;
    std::int32_t score_ = 0;
    std::int32_t lastRunScore_ = 0;
    std::int32_t perfectCount_ = 0;
    std::int32_t perfectStreak_ = 0;
    std::int32_t levelsCleared_ = 0;
    float messageTimer_ = 0.0f;
};

} // namespace Stacker
