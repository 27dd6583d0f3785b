/*
 * Drives the game around the `playing_` flag. While it is set, a tap taken in Update goes to Drop,
 * which lets the tower cut the block, scores the result and spawns the next, faster one. A miss
 * clears the flag and starts CoRunEnd, which saves the record, waits out the pause and the ad,
 * then calls StartRun to set the flag again. Start has to run first: it checks the references and
 * creates the test object that the other methods use unchecked.
 */
#include "Samples/Stacker/Game/Main.h"

#include "Engine/Core/Scene.h"
#include "Engine/Input/Keyboard.h"
#include "HyperCasual/AbTests/AbTestOverrides.h"
#include "HyperCasual/Sound/SoundManager.h"

#include <algorithm>
#include <fmt/format.h>
#include <stdexcept>

namespace Stacker {

namespace {
// Turns an unset editor reference into an error naming the field.
template <class T>
T& Required(const Engine::Ref<T>& reference, const char* field) {
    if (!reference) {
        throw std::logic_error(fmt::format("Stacker Main.{} is not set", field));
    }
    return *reference;
}
} // namespace

void Main::Start() {
    auto& service = Required(systemService, "systemService");
    auto& wrapper = Required(adjust, "adjust");
    Required(tower, "tower");
    Required(tapInput, "tapInput");

    // The order matters: the service's start takes its entries from the test object, and the
    // groups are then read back from the service.
    abTests_ = std::make_unique<AbTests>(scene().log());
    wrapper.ManualStart();
    service.ManualStart(adjust, abTests_->CreateEntries(), {});
    FetchAbTests();
    // Any group but "Fast", or none at all, plays at the slow speed.
    baseSpeed_ = abTests_->blockSpeedName == AbTests::fast ? fastSpeed : slowSpeed;
    scene().log().Info(fmt::format("Stacker: BlockSpeed={} ({} units/s)",
                                   abTests_->blockSpeedName.value_or("-"), baseSpeed_));
    record_ = service.LoadUserData<StackerRecord>();

    // Ignored while `playing_` is false: after a miss CoRunEnd starts the next run itself, and a
    // restart there would start two.
    const auto restart = [self = Engine::Ref<Main>(this)] {
        if (self && self->playing_) {
            self->StartRun();
        }
    };
    service.OnPrevLevelButton = restart;
    service.OnNextLevelButton = restart;
    if (auto* keyboard = scene().FindService<Engine::Keyboard>()) {
        keyboard->SetRestartAction(restart);
    }
    if (Velkor::HyperCasual::SoundManager* sound = service.GetSoundManager()) {
        sound->PlayBgm(musicClip, musicVolume);
    }
    StartRun();
}

void Main::OnDestroy() {
    // Takes back the action set in Start, so the keyboard does not keep a callback to a destroyed
    // driver.
    if (auto* keyboard = scene().FindService<Engine::Keyboard>()) {
        keyboard->SetRestartAction({});
    }
}

void Main::FetchAbTests() {
    const auto assigned = systemService->GetAbTestValueList();
    const auto* overrides = scene().FindService<Velkor::HyperCasual::AbTestOverrides>();
    if (overrides == nullptr || overrides->groups.empty()) {
        abTests_->FetchAssigned(assigned);
        return;
    }
    // Forced groups replace the assigned ones in a copy; the stored groups stay untouched.
    const std::vector<std::string> raw =
        Velkor::HyperCasual::OverriddenGroupValues(assigned, abTests_->CreateEntries(), *overrides);
    abTests_->FetchAssigned(Velkor::HyperCasual::AbTestValueList(&raw));
}

float Main::SpeedFor(std::int32_t placed) const {
    // With the default gain, 10 placed blocks give a factor of 1.2, and the 1.6 cap is reached at
    // 30.
    const float factor = std::min(1.0f + speedGainPerBlock * static_cast<float>(placed), maxSpeedFactor);
    return baseSpeed_ * factor;
}

void Main::StartRun() {
    palette_.baseHue = scene().random().value();
    tower->Reset(palette_);
    tapInput->Clear();
    playing_ = true;
    score_ = 0;
    perfectCount_ = 0;
    perfectStreak_ = 0;
    ++runsStarted_;
    LevelStart();
    tower->SpawnMoving(SpeedFor(0));
    if (camera) {
        camera->SetBackgroundColor(palette_.Sky(0));
    }
    if (risingCamera) {
        risingCamera->SetTargetHeight(tower->topHeight());
    }
    ShowScore();
    // Stays until the first drop.
    ShowMessage("TAP TO DROP", 0.0f);
}

void Main::LevelStart() {
    systemService->OnLevelStart(true, false);
    adjust->OnLevelStart();
}

void Main::Update() {
    const float dt = scene().time().deltaTime();
    if (playing_ && tapInput->TakeTap()) {
        Drop();
    } else if (!playing_) {
        tapInput->Clear();
    }
    // Slides after the tap is handled, so a drop cuts the block where the last frame showed it.
    tower->ManualUpdate(dt);
    if (risingCamera) {
        risingCamera->ManualUpdate(dt);
    }
    if (messageTimer_ > 0.0f) {
        messageTimer_ -= dt;
        if (messageTimer_ <= 0.0f && messageText) {
            messageText->SetText("");
        }
    }
}

void Main::Drop() {
    const auto result = tower->Drop();
    if (!result) {
        return;
    }
    if (!result->placed) {
        PlaySe(missClip);
        playing_ = false;
        StartRoutine(CoRunEnd());
        return;
    }
    ++score_;
    if (result->perfect) {
        ++perfectCount_;
        // Counted before the sound: the first perfect plays at pitch 1.0, the second at 1.06, and
        // the rise stops at 1.6 from the eleventh.
        ++perfectStreak_;
        // Each perfect drop in a row rings a little higher.
        PlaySe(perfectClip, 1.0f + 0.06f * static_cast<float>(std::min(perfectStreak_ - 1, 10)));
        ShowMessage("PERFECT");
    } else {
        perfectStreak_ = 0;
        PlaySe(result->fallen.empty() ? dropClip : sliceClip);
        if (score_ == 1 && messageText) {
            messageText->SetText("");
        }
    }
    // At the default of 10, a score of 10 ends the level and shows "LEVEL 2". Zero or less turns
    // levels off and keeps the modulo from dividing by zero.
    if (blocksPerLevel > 0 && score_ % blocksPerLevel == 0) {
        ++levelsCleared_;
        systemService->OnLevelEnd(true);
        adjust->OnLevelEnd(false);
        LevelStart();
        ShowMessage(fmt::format("LEVEL {}", score_ / blocksPerLevel + 1));
    }
    if (camera) {
        camera->SetBackgroundColor(palette_.Sky(score_));
    }
    if (risingCamera) {
        risingCamera->SetTargetHeight(tower->topHeight());
    }
    ShowScore();
    tower->SpawnMoving(SpeedFor(score_));
}

Engine::Routine Main::CoRunEnd() {
    systemService->OnLevelFail(true);
    lastRunScore_ = score_;
    // Compared before the next line raises the stored best, or it could never be true.
    const bool newBest = score_ > record_.bestScore;
    record_.bestScore = std::max(record_.bestScore, score_);
    ++record_.runsPlayed;
    record_.totalBlocks += score_;
    systemService->SaveUserData(record_);
    ++runsEnded_;
    ShowScore();
    ShowMessage(newBest ? "NEW BEST!" : "MISS", runEndPause + 0.5f);
    co_await Engine::WaitForSeconds(runEndPause);
    co_await systemService->CoTryShowInterstitial(interstitialInterval, std::nullopt);
    StartRun();
}

void Main::ShowMessage(const std::string& text, std::optional<float> seconds) {
    if (messageText) {
        messageText->SetText(text);
        messageTimer_ = seconds.value_or(messageTime);
    }
}

void Main::ShowScore() {
    if (scoreText) {
        scoreText->SetText(fmt::format("{}", score_));
    }
    if (bestText) {
        // Takes the running score into account, so the best climbs during a record run, before it
        // is saved.
        bestText->SetText(fmt::format("BEST {}", std::max(record_.bestScore, score_)));
    }
}

void Main::PlaySe(const std::string& clip, float pitch) {
    if (Velkor::HyperCasual::SoundManager* sound = systemService->GetSoundManager()) {
        sound->PlaySe(clip, 0.0f, false, true, pitch);
    }
}

} // namespace Stacker
