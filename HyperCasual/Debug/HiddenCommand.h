#pragma once

#include "Engine/Core/Behaviour.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace Velkor::HyperCasual {

// Recognises the debug tools' hidden command and runs one action for it: five quick taps in the
// top-left corner of a touch screen, or a key of the desktop window (the window's debug layer calls
// Recognise for it). It only watches the pointers, so the game below still gets every press.
class HiddenCommand : public Engine::Behaviour {
public:
    // Editor-set.
    std::int32_t tapCount = 5;
    // Longest pause between two taps of one command, seconds.
    float tapInterval = 0.5f;
    // The corner's side as a share of the screen's shorter side.
    float cornerSize = 0.15f;

    template <class V>
    void Fields(V& v) {
        v("tapCount", tapCount);
        v("tapInterval", tapInterval);
        v("cornerSize", cornerSize);
    }

    void SetMatchedAction(std::function<void()> action) { matchedAction_ = std::move(action); }
    // Runs the matched action, if one is set.
    void Recognise();

    void Start() override;
    void Update() override;

private:
    // Fingers held at once that the lists have room for from the start.
    static constexpr std::size_t fingersAtOnce = 10;

    void OnPress(double time, bool inCorner);

    std::function<void()> matchedAction_;
    // (pointer id, press time) of each held pointer already counted, and this frame's list of them.
    std::vector<std::pair<std::int32_t, double>> seenPresses_;
    std::vector<std::pair<std::int32_t, double>> held_;
    std::vector<std::int32_t> heldIds_;
    std::int32_t taps_ = 0;
    double lastTapTime_ = 0.0;
};

} // namespace Velkor::HyperCasual
