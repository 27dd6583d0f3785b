#pragma once

#include "Engine/Runtime/TestRuntime.h"
#include "Engine/UI/RectLayout.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>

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

    Engine::TestRuntime runtime;
    Engine::Scene& scene = runtime.scene();
    bool online = true;
};

} // namespace SdkTest
