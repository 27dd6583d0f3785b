/*
 * Shows a warning when the network has been unreachable for longer than a tolerance, and hides it
 * once a periodic check finds the connection back. ManualUpdate drives both the fade and the
 * check, so it must be called while the window is hidden too, or offline time would not
 * accumulate. TryShow compares that time with the tolerance and opens the window; CoTryShow also
 * waits until it has closed. Showing and hiding set a goal of 1 or 0 that the animation value
 * follows.
 */
#include "HyperCasual/Connection/NoConnectionWindow.h"

#include "Engine/Assets/Resources.h"
#include "Engine/Assets/Template.h"
#include "Engine/Core/Scene.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"

#include <cmath>
#include <fmt/format.h>
#include <numbers>
#include <stdexcept>

namespace Velkor::HyperCasual {

NoConnectionWindow& NoConnectionWindow::Instantiate(Engine::Transform& parent) {
    Engine::Scene& scene = parent.gameObject().scene();
    const auto original = Engine::Resources::Of(scene).Load<Engine::Template>(templatePath);
    if (!original) {
        throw std::runtime_error("NoConnectionWindow: no template at " + std::string(templatePath));
    }
    Engine::GameObject& instance = scene.Instantiate(*original, &parent);
    auto* window = instance.GetComponent<NoConnectionWindow>();
    if (window == nullptr) {
        // Without this the useless copy would stay in the scene after the throw.
        scene.Destroy(instance);
        throw std::runtime_error("NoConnectionWindow: the template's root has no NoConnectionWindow");
    }
    return *window;
}

void NoConnectionWindow::ManualStart(std::int32_t tolerance) {
    animCurrent_ = 0.0f;
    torrelanceSeconds_ = static_cast<float>(tolerance);
    // With the goal at 0 this first pass also switches the screen and frame off, so the window
    // starts hidden.
    ApplyAnimation();
}

void NoConnectionWindow::ManualUpdate(float dt) {
    // Closes a share of the remaining gap: at 60 frames per second 16/60, about 27%, per frame. A
    // step of 1/16 second lands on the goal exactly.
    animCurrent_ += (animGoal_ - animCurrent_) * dt * 16.0f;
    if (Visible()) {
        ApplyAnimation();
    }
    checkTimer_ += dt;
    if (checkTimer_ >= checkInterval) {
        if (Online()) {
            disconnection_ = 0.0f;
            animGoal_ = 0.0f;
        } else {
            // Adds the time really elapsed, not the nominal interval, so the overshoot of a late
            // frame is not lost.
            disconnection_ += checkTimer_;
        }
        checkTimer_ = 0.0f;
    }
}

bool NoConnectionWindow::Visible() const {
    const Engine::Transform* frame = frameTransform.get();
    // Tests the frame, not the goal, so the window still counts as visible while it shrinks.
    return frame != nullptr && frame->gameObject().activeSelf();
}

void NoConnectionWindow::ApplyAnimation() {
    if (Engine::Image* screen = blackScreen.get()) {
        screen->SetColor(Engine::Color(0.0f, 0.0f, 0.0f, animCurrent_ * 0.5f));
    }
    if (Engine::Transform* frame = frameTransform.get()) {
        frame->SetLocalScale(glm::vec3(0.75f * animCurrent_, 0.75f * animCurrent_, 1.0f));
    }
    if (Engine::Image* warning = icon.get()) {
        // The red pulses between 0.5 and 1 with a period of two seconds.
        const double t = scene().time().unscaledTime();
        // At t = 0.5 the sine is 1 and red is 1; at t = 1.5 it is -1 and red is 0.5.
        const auto red =
            static_cast<float>(0.5 + 0.25 * (1.0 + std::sin(t * 180.0 * std::numbers::pi / 180.0)));
        warning->SetColor(Engine::Color(red, 0.25f, 0.25f, 1.0f));
    }
    // The value approaches 0 without quite reaching it, so a small threshold ends the fade, after
    // about 21 frames at 60 per second. The goal test keeps a window that is just opening from
    // being switched off.
    if (animGoal_ == 0.0f && animCurrent_ < 1.0f / 512.0f) {
        if (Engine::Image* screen = blackScreen.get()) {
            screen->SetEnabled(false);
        }
        if (Engine::Transform* frame = frameTransform.get()) {
            frame->gameObject().SetActive(false);
        }
    }
}

bool NoConnectionWindow::TryShow() {
    if (Online()) {
        return false;
    }
    scene().log().Info(fmt::format("CheckConnection : {} <> {}", disconnection_, torrelanceSeconds_));
    // Strictly greater: with a tolerance of 0, the window still waits for the first offline check
    // to add some time.
    if (disconnection_ > torrelanceSeconds_) {
        Show();
        return true;
    }
    return false;
}

void NoConnectionWindow::Show() {
    if (Engine::Image* screen = blackScreen.get()) {
        screen->SetEnabled(true);
    }
    if (Engine::Transform* frame = frameTransform.get()) {
        // ManualUpdate animates only an active frame, so without this the new goal would never
        // show.
        frame->gameObject().SetActive(true);
    }
    animGoal_ = 1.0f;
    if (Engine::Text* message = text.get()) {
        message->SetText(MessageFor(scene().application().systemLanguage()));
    }
}

std::string NoConnectionWindow::MessageFor(std::string_view systemLanguage) {
    if (systemLanguage == "Chinese" || systemLanguage == "ChineseSimplified") {
        return "读取数据失败\n请检查您的网络连接状态";
    }
    if (systemLanguage == "Japanese") {
        return "データを読み込めません\n接続を確認してください";
    }
    return "Can't load data\nCheck your connection";
}

Engine::Routine NoConnectionWindow::CoTryShow() {
    TryShow();
    const Engine::Ref<NoConnectionWindow> self(this);
    // The window may be destroyed while the routine is suspended, so the Ref is tested before
    // Visible reads members. If nothing was shown and the frame is inactive, the loop ends at
    // once.
    while (self && Visible()) {
        co_await Engine::NextFrame();
    }
}

bool NoConnectionWindow::Online() const {
    return scene().application().internetReachability() != Engine::NetworkReachability::NotReachable;
}

} // namespace Velkor::HyperCasual
