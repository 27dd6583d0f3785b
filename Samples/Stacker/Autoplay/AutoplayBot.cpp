/*
 * Plays the game one small step per frame, driven by LateUpdate: it lifts a held finger, or else
 * deals with an overlay, or else records runs that ended or began and plays the moving block. Runs
 * are noticed by comparing the game's counters with the values last seen. PlanBlock settles the
 * aim once per block, Play picks the frame to tap, and Tap and Release inject the press. Every
 * ending goes through Finish, which quits the application.
 */
#include "Samples/Stacker/Autoplay/AutoplayBot.h"

#include "Engine/Core/Scene.h"
#include "Engine/Input/EventSystem.h"
#include "Engine/Platform/Screen.h"
#include "Engine/UI/Button.h"
#include "HyperCasual/Service/SystemService.h"
#include "Samples/Stacker/Game/Main.h"
#include "Sdk/Ads/LocalAdMediation.h"
#include "Sdk/Review/LocalReviewService.h"
#include "Sdk/Screens/ScreenBuilder.h"

#include <cmath>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace Stacker {

namespace {
// Past the stack's edge by this much before the miss by design.
constexpr float clearMargin = 0.25f;
} // namespace

void AutoplayBot::Start() {
    main_ = scene().FindObjectOfType<Main>();
    exceptionListener_ = Engine::LoggedExceptionListener(
        scene().log(), [self = Engine::Ref<AutoplayBot>(this)](const std::string& message) {
            // Only the first exception is kept: Finish sets finished_, so later ones are ignored,
            // as are those logged after a normal end.
            if (self && !self->finished_) {
                self->error_ = message;
                self->Finish();
            }
        });
    if (!main_) {
        error_ = "no StackerMain in the scene";
        Finish();
    }
}

void AutoplayBot::Finish() {
    if (finished_) {
        return;
    }
    finished_ = true;
    // LateUpdate does nothing once finished_ is set, so a press still held has to be lifted here.
    if (fingerDown_) {
        Release();
    }
    scene().application().Quit();
}

void AutoplayBot::LateUpdate() {
    if (finished_ || !main_) {
        return;
    }
    // A tap is one frame long: down in one frame, up in the next.
    if (fingerDown_) {
        Release();
        return;
    }
    if (CloseOverlay()) {
        return;
    }
    const Main& game = *main_;
    // The end is handled before the start because both counters may have moved since the last
    // look, for instance while an overlay was up. In the other order current_ would be reset
    // before its result was stored.
    if (game.runsEnded() != seenEnds_) {
        seenEnds_ = game.runsEnded();
        current_.score = game.lastRunScore();
        current_.perfect = game.perfectCount();
        current_.seconds = scene().time().time() - runStart_;
        results_.push_back(current_);
        Trace(fmt::format("run over: {} blocks (aimed for {})", current_.score, current_.target));
    }
    if (game.runsStarted() != seenStarts_) {
        seenStarts_ = game.runsStarted();
        // Tested when a run starts, not when one ends: with runs = 3, the fourth start finds three
        // results and quits.
        if (static_cast<std::int32_t>(results_.size()) >= options_.runs) {
            Finish();
            return;
        }
        current_ = RunResult{};
        current_.target = scene().random().Range(options_.minBlocks, options_.maxBlocks + 1);
        runStart_ = scene().time().time();
        // No placed count equals -1, so the new run's first block is planned even if its count
        // matches the last one planned for.
        plannedFor_ = -1;
    }
    if (game.playing()) {
        Play();
    }
}

void AutoplayBot::Play() {
    const Tower* tower = main_->tower.get();
    const auto moving = tower != nullptr ? tower->moving() : std::nullopt;
    if (!moving) {
        return;
    }
    const int i = Footprint::Index(tower->axis());
    const Footprint& top = tower->top();
    // Signed distance from the stack's centre along the sliding axis; the other axis plays no part
    // in the timing.
    const float offset = moving->center[i] - top.center[i];
    // A changed count means a new block. The previous block's offset is dropped, since the step
    // between two different blocks would give a false speed.
    if (tower->placedCount() != plannedFor_) {
        plannedFor_ = tower->placedCount();
        PlanBlock(top.size[i]);
        lastOffset_.reset();
    }
    bool tap = tapNext_;
    if (miss_) {
        // With a top width of 1.0 the tap waits until the offset passes 1.25 on either side.
        tap = std::abs(offset) > top.size[i] + clearMargin;
    } else if (!tap && lastOffset_) {
        // The next frame's offset, if the slide keeps its direction: tap on whichever frame is nearer.
        const float next = offset + (offset - *lastOffset_);
        // The product is zero or negative when the aim lies between this frame and the next. With
        // aim 0, a last offset of -0.08 and a present one of -0.03, next is 0.02: the signs differ
        // and 0.02 is nearer, so the tap is left to the next frame.
        if ((offset - aim_) * (next - aim_) <= 0.0f) {
            if (std::abs(offset - aim_) <= std::abs(next - aim_)) {
                tap = true;
            } else {
                tapNext_ = true;
            }
        }
    }
    lastOffset_ = offset;
    if (tap) {
        tapNext_ = false;
        Trace(fmt::format("tap at offset {:.3f} (aim {:.3f}, width {:.3f})", offset, aim_, top.size[i]));
        Tap(PlayPoint());
        ++current_.taps;
    }
}

void AutoplayBot::PlanBlock(float width) {
    tapNext_ = false;
    // With a target of 6, a block planned at score 5 is still aimed, and one planned at score 6 is
    // missed.
    miss_ = main_->score() >= current_.target;
    const bool centre = scene().random().value() < options_.perfectShare;
    // Scaled by the current width so that the error shrinks as the stack narrows: a spread of 0.2
    // on a width of 0.5 aims within 0.1 of the centre.
    aim_ = centre ? 0.0f : scene().random().Range(-options_.spread, options_.spread) * width;
}

glm::vec2 AutoplayBot::PlayPoint() const {
    // The middle of the screen, clear of the banner at the bottom and the score at the top.
    const auto* screen = scene().FindService<Engine::Screen>();
    if (screen == nullptr) {
        return {100.0f, 100.0f};
    }
    return {static_cast<float>(screen->width()) * 0.5f, static_cast<float>(screen->height()) * 0.45f};
}

// Handles the first cover found: an ad, then the review dialog, then a stuck ad. It returns true
// even when there is no button to press yet, which keeps LateUpdate from tapping the game
// underneath.
bool AutoplayBot::CloseOverlay() {
    std::optional<Engine::UiRect> button;
    bool covered = false;
    if (const auto* ads = Sdk::LocalAdMediation::Find(scene());
        ads != nullptr && ads->ShowingFullScreenFormat()) {
        // Until its close button shows, the ad is waited out: a press anywhere else on it is a click.
        covered = true;
        button = ads->CloseButtonScreenRect();
    } else if (const auto* review = Sdk::LocalReviewService::Find(scene());
               review != nullptr && review->DialogShowing()) {
        covered = true;
        button = review->NotNowButtonScreenRect();
    } else if (const auto* service = main_->systemService.get();
               service != nullptr && service->adService && service->adService->AnyVisible()) {
        // An ad that went without its service hearing of it: the emergency button moves on.
        covered = true;
        const Engine::Button* emergency = service->adService->emergencyNextButton.get();
        if (emergency != nullptr && emergency->targetGraphic() != nullptr) {
            button = Sdk::ScreenRectOf(scene(), *emergency->targetGraphic());
        }
    }
    if (covered && button) {
        Trace(fmt::format("close the overlay at ({:.0f},{:.0f})", button->center().x, button->center().y));
        Tap(button->center());
    }
    return covered;
}

void AutoplayBot::Tap(glm::vec2 position) {
    auto* events = scene().FindService<Engine::EventSystem>();
    if (events == nullptr) {
        return;
    }
    events->InjectPointerDown(options_.pointerId, position);
    // Makes the next LateUpdate lift the finger, at the position kept here, before it does
    // anything else.
    fingerDown_ = true;
    fingerAt_ = position;
}

void AutoplayBot::Release() {
    if (auto* events = scene().FindService<Engine::EventSystem>()) {
        events->InjectPointerUp(options_.pointerId, fingerAt_);
    }
    // Cleared even without an event system; otherwise LateUpdate would return at its release step
    // in every later frame.
    fingerDown_ = false;
}

void AutoplayBot::Trace(const std::string& what) const {
    if (options_.trace) {
        scene().log().Info(fmt::format("autoplay t={:.2f} {}", scene().time().time(), what));
    }
}

std::string AutoplayBot::Summary() const {
    nlohmann::ordered_json summary;
    summary["runs"] = nlohmann::ordered_json::array();
    for (const RunResult& run : results_) {
        summary["runs"].push_back({{"score", run.score},
                                   {"target", run.target},
                                   {"perfect", run.perfect},
                                   {"taps", run.taps},
                                   {"seconds", run.seconds}});
    }
    // Without a Main these keys are left out, while the runs and the error are still written.
    if (main_) {
        summary["best"] = main_->record().bestScore;
        // Null when there are no tests or no group was assigned, so the key is present either way.
        summary["blockSpeed"] = main_->abTests() != nullptr && main_->abTests()->blockSpeedName
                                    ? nlohmann::ordered_json(*main_->abTests()->blockSpeedName)
                                    : nlohmann::ordered_json();
        summary["levelsCleared"] = main_->levelsCleared();
    }
    summary["error"] = error_ ? nlohmann::ordered_json(*error_) : nlohmann::ordered_json();
    return summary.dump();
}

} // namespace Stacker
