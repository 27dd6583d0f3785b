#pragma once

#include "Engine/Core/Behaviour.h"
#include "Engine/Input/EventHandlers.h"

#include <cstdint>
#include <functional>
#include <map>

namespace Sdk {

// A part of an SDK screen that reacts to a press and release over it (an ad's body, a banner). It
// needs a graphic with raycastTarget on, on its own object or a child.
//
// Only a press that both began and ended on the area counts, and only one that began once the area
// took presses: a finger already down when the screen appeared (the game's swing, held on) may lift
// or slide over it without its release being taken for a press here. The area checks this itself
// rather than trusting whoever routes the pointer events, as a real SDK's screen would.
class PressArea final : public Engine::Behaviour,
                        public Engine::IPointerDownHandler,
                        public Engine::IPointerClickHandler {
public:
    std::function<void()> onPress;

    // Presses that begin before `unscaledTime` (seconds since start, the pointer events' clock) are
    // ignored (a full-screen ad's first moments).
    void IgnorePressesBefore(double unscaledTime) { acceptsFrom_ = unscaledTime; }

    void OnPointerDown(const Engine::PointerEventData& eventData) override;
    void OnPointerClick(const Engine::PointerEventData& eventData) override;

private:
    double acceptsFrom_ = 0.0;
    // The latest press of each pointer that began here: pointer id → its press time. A press that
    // ended elsewhere stays until the pointer's next press here; no later click can match its time.
    std::map<std::int32_t, double> pressesBegun_;
};

} // namespace Sdk
