#include "Game/Autoplay/AutoplayBot.h"

#include "Engine/Core/Scene.h"
#include "Engine/Input/EventSystem.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Platform/Screen.h"
#include "Engine/Render/Components/Camera.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/UiSystem.h"
#include "Game/Level.h"
#include "Game/Main.h"
#include "Game/Player.h"
#include "HyperCasual/Service/SystemService.h"
#include "Sdk/Ads/LocalAdMediation.h"
#include "Sdk/Review/LocalReviewService.h"
#include "Sdk/Screens/ScreenBuilder.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace Tarnwick {

namespace {
// Swing tuning, in world units and seconds of game time.
constexpr float aheadDistance = 14.0f;
constexpr float aboveDistance = 12.0f;
constexpr float goalAimDistance = 25.0f;
constexpr double maxHold = 1.6;
constexpr double minHold = 0.35;
constexpr double releaseGap = 0.12;
constexpr float catchUpDistance = 3.0f;
// Above the goal's top (a prop or a long pull can throw the hero up there) the bot lets go and lets the
// hero fall back in.
constexpr float aboveGoalMargin = 1.0f;
// Lost: this far below the goal's bottom, this far past it, or no headway for this long.
constexpr float fallenBelowGoal = 15.0f;
constexpr float pastTheGoal = 25.0f;
constexpr double noHeadwayFor = 12.0;
constexpr float headwayStep = 2.0f;
// Steering while a hook holds: the finger slides sideways from where it pressed, by this much of the
// screen's shorter side per world unit the hero is off the goal's line, less this much per unit of
// sideways speed (so the hero does not swing across the line), at most `maxSteer` either way.
constexpr float steerPerUnitOff = 0.015f;
constexpr float steerPerUnitSpeed = 0.02f;
constexpr float maxSteer = 0.12f;
// The rocket variant's jet fires only past its dead zone: a correction past this much slides just past
// it (`jetSteer`), so the corrections worth making fire it.
constexpr float jetSteerThreshold = 0.02f;
// Just past the dead zone: the jet's push grows with the slide, and a full one throws the hero about.
constexpr float jetSteer = 0.09f;
// Slides shorter than this (pixels) are not made: no stream of moves for a finger at rest.
constexpr float steerStepPixels = 2.0f;
} // namespace

void AutoplayBot::Start() {
    main_ = scene().FindObjectOfType<Main>();
    exceptionListener_ = Engine::LoggedExceptionListener(
        scene().log(), [self = Engine::Ref<AutoplayBot>(this)](const std::string& message) {
            if (self && !self->finished_) {
                self->report_.error = message;
                self->Finish();
            }
        });
    if (!main_) {
        report_.error = "no Main in the scene";
        Finish();
        return;
    }
    // The UI's element list is made now: a headless run draws no UI, so the bot's first look for the
    // restart button in play would make it otherwise.
    static_cast<void>(RestartRect());
}

void AutoplayBot::Finish() {
    if (finished_) {
        return;
    }
    finished_ = true;
    if (finger_ != Finger::Up) {
        Release();
    }
    scene().application().Quit();
}

void AutoplayBot::BeginLevel() {
    levelOpen_ = true;
    levelStart_ = scene().time().time();
    presses_ = 0;
    if (finger_ == Finger::Down) {
        Release();
    }
    fingerSince_ = levelStart_;
    bestProgress_ = -1e9f;
    bestProgressAt_ = levelStart_;
}

void AutoplayBot::Record(bool cleared) {
    AutoplayLevelResult result;
    result.name = main_->levelName();
    result.cleared = cleared;
    result.seconds = scene().time().time() - levelStart_;
    result.presses = presses_;
    if (const Level* level = main_->level(); level != nullptr && level->Player() != nullptr) {
        result.crashes = level->Player()->CrashCount();
        result.near_misses = level->Player()->NearMissCount();
    }
    report_.levels.push_back(std::move(result));
    levelOpen_ = false;
    waitingForNext_ = true;
    if (finger_ == Finger::OnRestart) {
        // Lifted beside the button, not on it: no click.
        if (const auto button = RestartRect()) {
            fingerAt_ = glm::vec2(button->center().x, button->min.y - 1.0f);
        }
    }
    if (finger_ != Finger::Up) {
        Release();
    }
}

void AutoplayBot::LateUpdate() {
    if (finished_ || !main_) {
        return;
    }
    if (CloseOverlay()) {
        return;
    }
    Main& game = *main_;
    if (game.levelLoadCount() != seenLoads_) {
        seenLoads_ = game.levelLoadCount();
        const auto wanted = options_.levels.value_or(static_cast<std::int32_t>(game.levelNames().size()));
        if (waitingForNext_ && static_cast<std::int32_t>(report_.levels.size()) >= wanted) {
            Finish();
            return;
        }
        waitingForNext_ = false;
        // A load while a level was open is a restart of it: the attempt goes on.
        if (!levelOpen_) {
            BeginLevel();
        }
    }
    if (!levelOpen_) {
        return;
    }
    const Level* level = game.level();
    if (level != nullptr && level->End() && level->Cleared()) {
        Record(true);
        return;
    }
    if (scene().time().time() - levelStart_ > options_.timeLimit) {
        Record(false);
        if (game.systemService && game.systemService->OnNextLevelButton) {
            game.systemService->OnNextLevelButton();
        }
        return;
    }
    if (scene().time().time() - lastTrace_ >= 0.5) {
        lastTrace_ = scene().time().time();
        Trace("look");
    }
    Play();
}

void AutoplayBot::Play() {
    const Level* level = main_->level();
    Player* hero = level != nullptr ? level->Player() : nullptr;
    if (hero == nullptr || !hero->RootBone || !level->Goal) {
        return;
    }
    const double now = scene().time().time();
    const double held = now - fingerSince_;
    const glm::vec3 body = hero->RootBone->position();
    const glm::vec3 goal = level->Goal->transform().position();
    Engine::Bounds goalBox;
    if (const auto* trigger = level->Goal->gameObject().GetComponent<Engine::Collider>()) {
        goalBox = trigger->bounds();
    } else {
        goalBox.Encapsulate(goal);
    }

    if (finger_ == Finger::OnRestart) {
        Release();
        return;
    }
    if (Lost(body, goalBox) && (finger_ == Finger::Down ? (Release(), true) : PressRestart())) {
        return;
    }
    const bool aboveGoal = body.y > goalBox.max.y + aboveGoalMargin;
    if (finger_ == Finger::Down) {
        // Let go once the hero has caught up with its hook, or the swing has run its course.
        bool caughtUp = false;
        if (hero->CurrentHook != nullptr && hero->CurrentHook->NextTarget) {
            const glm::vec3 hook = hero->CurrentHook->NextTarget->position();
            caughtUp = body.z > hook.z - catchUpDistance;
        }
        if (held > maxHold || (held > minHold && caughtUp) || aboveGoal) {
            Release();
            return;
        }
        Steer(body, goal);
        return;
    }
    if (held < releaseGap || aboveGoal) {
        return;
    }
    glm::vec3 toGoal = goal - body;
    const float distance = glm::length(toGoal);
    glm::vec3 target;
    if (distance < goalAimDistance) {
        target = goal;
    } else {
        glm::vec3 flat(toGoal.x, 0.0f, toGoal.z);
        flat = glm::length(flat) > 1e-3f ? glm::normalize(flat) : glm::vec3(0.0f, 0.0f, 1.0f);
        target = body + flat * aheadDistance + glm::vec3(0.0f, aboveDistance, 0.0f);
    }
    if (auto point = AimAt(target)) {
        // A swing press on the restart button would restart the level at its release.
        if (const auto button = RestartRect(); button && button->Contains(*point)) {
            point->y = button->min.y - 1.0f;
        }
        Press(*point);
    }
}

bool AutoplayBot::Lost(const glm::vec3& body, const Engine::Bounds& goal) {
    const double now = scene().time().time();
    // Headway is measured along the level's length, towards the goal.
    const float progress = -std::abs(goal.center().z - body.z);
    if (progress > bestProgress_ + headwayStep) {
        bestProgress_ = progress;
        bestProgressAt_ = now;
    }
    const bool fallen = body.y < goal.min.y - fallenBelowGoal;
    const bool past = body.z > goal.max.z + pastTheGoal;
    const bool stuck = now - bestProgressAt_ > noHeadwayFor;
    if (!(fallen || past || stuck)) {
        return false;
    }
    Trace(fallen ? "lost: fallen" : past ? "lost: past the goal" : "lost: no headway");
    bestProgress_ = -1e9f;
    bestProgressAt_ = now;
    return true;
}

static_assert(jetSteer > Player::JetDeadZone, "a slide of jetSteer fires the jet");

void AutoplayBot::Steer(const glm::vec3& body, const glm::vec3& goal) {
    const auto* screen = scene().FindService<Engine::Screen>();
    auto* events = scene().FindService<Engine::EventSystem>();
    const Player* hero = main_->level()->Player();
    const auto* rb = hero->RootBone->gameObject().GetComponent<Engine::Rigidbody>();
    if (screen == nullptr || events == nullptr || rb == nullptr) {
        return;
    }
    const auto width = static_cast<float>(screen->width());
    const auto shorter = static_cast<float>(std::min(screen->width(), screen->height()));
    float steer = std::clamp(steerPerUnitOff * (goal.x - body.x) - steerPerUnitSpeed * rb->velocity().x,
                             -maxSteer, maxSteer);
    if (hero->horizontalMoveAb == "WithRocket" && std::abs(steer) > jetSteerThreshold) {
        steer = std::copysign(jetSteer, steer);
    }
    glm::vec2 point(std::clamp(pressedAt_.x + steer * shorter, 1.0f, width - 2.0f), pressedAt_.y);
    // A slide onto the restart button would not press it, but keep clear of it all the same.
    if (const auto button = RestartRect(); button && button->Contains(point)) {
        point.y = button->min.y - 1.0f;
    }
    if (std::abs(point.x - fingerAt_.x) < steerStepPixels && point.y == fingerAt_.y) {
        return;
    }
    events->InjectPointerMove(options_.pointerId, point);
    fingerAt_ = point;
}

std::optional<Engine::UiRect> AutoplayBot::ScreenRectOf(const Engine::Scene& scene,
                                                        const Engine::GameObject& element) {
    const auto* ui = scene.FindService<Engine::UiSystem>();
    if (ui == nullptr) {
        return std::nullopt;
    }
    std::optional<Engine::UiRect> rect;
    ui->ForEachElement([&](const Engine::UiElement& drawn) {
        if (&drawn.graphic->gameObject() == &element) {
            rect = drawn.toScreen.Apply(drawn.localRect);
        }
    });
    return rect;
}

std::optional<Engine::UiRect> AutoplayBot::RestartRect() const {
    const Engine::Button* button = main_ ? main_->RestartButton.get() : nullptr;
    return button != nullptr ? ScreenRectOf(scene(), button->gameObject()) : std::nullopt;
}

bool AutoplayBot::PressRestart() {
    auto* events = scene().FindService<Engine::EventSystem>();
    const auto button = RestartRect();
    const auto centre = button ? std::optional<glm::vec2>(button->center()) : std::nullopt;
    if (!centre || events == nullptr) {
        return false;
    }
    events->InjectPointerDown(options_.pointerId, *centre);
    finger_ = Finger::OnRestart;
    fingerAt_ = *centre;
    ++presses_;
    if (options_.trace) {
        Trace(fmt::format("restart ({:.0f},{:.0f})", centre->x, centre->y));
    }
    return true;
}

bool AutoplayBot::CloseOverlay() {
    if (finger_ == Finger::OnOverlay) {
        Release();
        return true;
    }
    bool covered = false;
    std::optional<Engine::UiRect> button;
    const char* what = "";
    if (const auto* ads = Sdk::LocalAdMediation::Find(scene());
        ads != nullptr && ads->ShowingFullScreenFormat()) {
        // Until the close button shows, the ad is waited out: a press anywhere else on it is a click.
        covered = true;
        button = ads->CloseButtonScreenRect();
        what = "close the ad";
    } else if (const auto* review = Sdk::LocalReviewService::Find(scene());
               review != nullptr && review->DialogShowing()) {
        covered = true;
        button = review->NotNowButtonScreenRect();
        what = "not now";
    } else if (const Velkor::HyperCasual::SystemService* system = main_->systemService.get();
               system != nullptr && system->adService && system->adService->AnyVisible()) {
        // An ad that has gone without its service hearing of it: the emergency button moves on.
        covered = true;
        const Engine::Button* emergency = system->adService->emergencyNextButton.get();
        if (emergency != nullptr && emergency->targetGraphic() != nullptr) {
            button = Sdk::ScreenRectOf(scene(), *emergency->targetGraphic());
            what = "emergency next";
        }
    }
    if (!covered) {
        return false;
    }
    if (finger_ == Finger::Down) {
        Release();
        return true;
    }
    auto* events = scene().FindService<Engine::EventSystem>();
    if (button && events != nullptr) {
        fingerAt_ = button->center();
        events->InjectPointerDown(options_.pointerId, fingerAt_);
        finger_ = Finger::OnOverlay;
        if (options_.trace) {
            Trace(fmt::format("{} ({:.0f},{:.0f})", what, fingerAt_.x, fingerAt_.y));
        }
    }
    return true;
}

std::optional<glm::vec2> AutoplayBot::AimAt(const glm::vec3& world) const {
    const Engine::Camera* camera = Engine::Camera::main(scene());
    const auto* screen = scene().FindService<Engine::Screen>();
    if (camera == nullptr || screen == nullptr) {
        return std::nullopt;
    }
    const glm::vec3 projected = camera->WorldToScreenPoint(world);
    if (projected.z <= 0.0f) {
        return std::nullopt;
    }
    const auto width = static_cast<float>(screen->width());
    const auto height = static_cast<float>(screen->height());
    const float aimOffset = static_cast<float>(camera->pixelHeight()) / 20.0f;
    return glm::vec2(std::clamp(projected.x, 1.0f, width - 2.0f),
                     std::clamp(projected.y - aimOffset, 1.0f, height - 2.0f));
}

void AutoplayBot::Trace(const std::string& what) const {
    if (!options_.trace || !main_ || main_->level() == nullptr || main_->level()->Player() == nullptr) {
        return;
    }
    const Player& hero = *main_->level()->Player();
    const glm::vec3 body = hero.RootBone ? hero.RootBone->position() : glm::vec3(0.0f);
    const auto* rb = hero.RootBone ? hero.RootBone->gameObject().GetComponent<Engine::Rigidbody>() : nullptr;
    const glm::vec3 velocity = rb != nullptr ? rb->velocity() : glm::vec3(0.0f);
    std::string hook = "-";
    if (hero.CurrentHook != nullptr && hero.CurrentHook->NextTarget) {
        const glm::vec3 at = hero.CurrentHook->NextTarget->position();
        hook = fmt::format("({:.1f},{:.1f},{:.1f})", at.x, at.y, at.z);
    }
    scene().log().Info(
        fmt::format("autoplay t={:.2f} {} hero=({:.1f},{:.1f},{:.1f}) v=({:.1f},{:.1f},{:.1f}) hook={} "
                    "crashes={}",
                    scene().time().time() - levelStart_, what, body.x, body.y, body.z, velocity.x, velocity.y,
                    velocity.z, hook, hero.CrashCount()));
}

void AutoplayBot::Press(glm::vec2 position) {
    auto* events = scene().FindService<Engine::EventSystem>();
    if (events == nullptr) {
        return;
    }
    events->InjectPointerDown(options_.pointerId, position);
    finger_ = Finger::Down;
    fingerAt_ = position;
    pressedAt_ = position;
    fingerSince_ = scene().time().time();
    ++presses_;
    if (options_.trace) { // the line is only made for a trace
        Trace(fmt::format("press ({:.0f},{:.0f})", position.x, position.y));
    }
}

void AutoplayBot::Release() {
    if (auto* events = scene().FindService<Engine::EventSystem>()) {
        events->InjectPointerUp(options_.pointerId, fingerAt_);
    }
    finger_ = Finger::Up;
    fingerSince_ = scene().time().time();
    Trace("release");
}

} // namespace Tarnwick
