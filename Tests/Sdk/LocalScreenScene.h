#pragma once

#include "Engine/Runtime/TestRuntime.h"
#include "Engine/UI/RectLayout.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace SdkTest {

// A headless runtime for the local SDKs' screens: frames of 1/64 s (exact in binary, so timers land on
// whole frames), a network switch the test flips, and presses at the centre of a screen rectangle.
struct LocalScreenScene {
    static constexpr double kFrame = 1.0 / 64.0;

    // `dataDirectory` is kept between scenes (a restart); none makes a fresh one.
    explicit LocalScreenScene(std::optional<std::filesystem::path> dataDirectory = std::nullopt)
        : runtime({.deltaTime = kFrame, .dataDirectory = std::move(dataDirectory)}) {
        scene.application().SetReachabilityProbe([this] {
            return online ? Engine::NetworkReachability::ReachableViaLocalAreaNetwork
                          : Engine::NetworkReachability::NotReachable;
        });
    }

    // A press and release at the centre of `rect`, dispatched in the next frame (which it runs).
    void Tap(const std::optional<Engine::UiRect>& rect) {
        ASSERT_TRUE(rect.has_value()) << "nothing to press";
        const glm::vec2 at = rect->center();
        runtime.PointerDown(0, at);
        runtime.PointerUp(0, at);
        runtime.Step();
    }

    // One step of a timeline: what to do once the frames have reached `at` seconds from its origin
    // (negative: before it).
    struct Timed {
        double at;
        std::function<void()> action;
    };

    // Runs the steps in time order, each in the gap after the first frame at or past its time (a
    // pointer event queued there is dispatched in the next frame), then that one more frame.
    void RunTimeline(std::vector<Timed> steps) {
        std::stable_sort(steps.begin(), steps.end(),
                         [](const Timed& a, const Timed& b) { return a.at < b.at; });
        const double earliest = steps.empty() ? 0.0 : std::min(steps.front().at, 0.0);
        const double origin = scene.time().unscaledTime() - earliest;
        for (const Timed& step : steps) {
            while (scene.time().unscaledTime() < origin + step.at - 1e-9) {
                runtime.Step();
            }
            step.action();
        }
        runtime.Step();
    }

    Engine::TestRuntime runtime;
    Engine::Scene& scene = runtime.scene();
    bool online = true;
};

} // namespace SdkTest
