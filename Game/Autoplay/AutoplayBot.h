#pragma once

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/LoggedExceptionListener.h"
#include "Engine/Core/Ref.h"
#include "Engine/Math/Bounds.h"
#include "Engine/UI/RectLayout.h"
#include "Game/Autoplay/AutoplayReport.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <string>

namespace Engine {
class GameObject;
class Scene;
} // namespace Engine

namespace Tarnwick {

class Main;

// Plays the game the way a player does: it only presses, holds and releases at screen positions,
// through the same pointer events a finger makes. What it sees of the game (where the hero, the goal
// and its hook are) only decides where and when to press.
//
// Policy: press above and ahead of the hero towards the goal, hold while the swing carries the hero
// forward, release once the hero has caught up with its hook or the swing has lasted long enough, and
// press again shortly after (each release switches hands). Close to the goal it aims at the goal. While
// it holds, it slides its finger sideways from where it pressed, steering the hero back towards the
// goal's line (the horizontal-move variants turn that slide into a push or a jet; without them it does
// nothing).
//
// It records every level it plays and quits the application after `levels` results, once the next
// level has loaded; each result is one step of the stored level index. Its swing presses never land on
// the restart button, and a finger on that button when a level is cleared slides off it: a restart
// after a clear would count the cleared level twice. A level not cleared within `timeLimit`
// seconds of game time is given up and skipped with the next-level move. A hero that is lost (fallen
// below the goal, flown past it, or making no headway for a while) is restarted with the restart
// button, pressed where it is on the screen. While a full-screen ad, the review dialog or a stuck ad's
// emergency button covers the game the bot plays nothing and closes it as a player would: the ad with
// its close button once it shows one (never pressing the ad itself), the dialog with "Not now", an ad
// that closed without its service hearing of it with the emergency button.
// An exception in the log (a content error) stops the run.
class AutoplayBot : public Engine::Behaviour {
public:
    struct Options {
        // Results to record before quitting; none plays one pass over the level table.
        std::optional<std::int32_t> levels;
        double timeLimit = 120.0;
        // The pointer id the bot's finger uses.
        std::int32_t pointerId = 0;
        // Log what the bot sees and does, for tuning it against the levels.
        bool trace = false;
    };

    explicit AutoplayBot(Options options) : options_(options) {}
    AutoplayBot() = default;

    const AutoplayReport& report() const { return report_; }

    // A UI element's rectangle as the screen shows it now, in pointer pixels; none when the object
    // has no graphic on an enabled canvas.
    static std::optional<Engine::UiRect> ScreenRectOf(const Engine::Scene& scene,
                                                      const Engine::GameObject& element);
    bool finished() const { return finished_; }

    void Start() override;
    void LateUpdate() override;

private:
    enum class Finger { Up, Down, OnRestart, OnOverlay };

    void BeginLevel();
    void Record(bool cleared);
    void Finish();
    void Play();
    void Press(glm::vec2 position);
    // Slides the held finger sideways towards the goal's line (see the class comment).
    void Steer(const glm::vec3& body, const glm::vec3& goal);
    // Whether the hero has lost its way; `body` is its root bone's position.
    bool Lost(const glm::vec3& body, const Engine::Bounds& goal);
    // Presses the restart button where the screen shows it; false when it cannot be found.
    bool PressRestart();
    std::optional<Engine::UiRect> RestartRect() const;
    // Closes what covers the game (see the class comment); true while something does.
    bool CloseOverlay();
    void Release();
    void Trace(const std::string& what) const;
    // The screen point whose aim ray (a twentieth of the screen above the finger) passes through
    // `world`; clamped into the screen.
    std::optional<glm::vec2> AimAt(const glm::vec3& world) const;

    Options options_;
    Engine::Ref<Main> main_;
    AutoplayReport report_;
    Engine::LoggedExceptionListener exceptionListener_;
    bool finished_ = false;

    std::int64_t seenLoads_ = 0;
    bool levelOpen_ = false;      // a level is being played and has no result yet
    bool waitingForNext_ = false; // the last result is in; waiting for the next load
    double levelStart_ = 0.0;
    std::int32_t presses_ = 0;

    Finger finger_ = Finger::Up;
    glm::vec2 fingerAt_{0.0f};
    glm::vec2 pressedAt_{0.0f};
    double fingerSince_ = 0.0;
    double lastTrace_ = -1.0;
    // Headway: the furthest the hero got towards the goal, and when.
    float bestProgress_ = 0.0f;
    double bestProgressAt_ = 0.0;
};

} // namespace Tarnwick
