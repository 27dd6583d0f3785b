#pragma once

#include "Engine/Core/Behaviour.h"
#include "Engine/Input/EventHandlers.h"

#include <cstdint>

namespace Stacker {

// Counts presses on its object, which shares it with the layer's full-screen touch surface (the ray
// caster that lets a press anywhere reach the object). A press and its release may fall in one frame;
// counting presses, not polling a held state, loses none.
class TapInput : public Engine::Behaviour, public Engine::IPointerDownHandler {
public:
    void OnPointerDown(const Engine::PointerEventData& eventData) override;

    // Whether a press came since the last call; one press is taken per call.
    bool TakeTap();
    // Forgets presses nobody was waiting for (during a pause between runs).
    void Clear() { pending_ = 0; }
    std::int32_t pending() const { return pending_; }

    template <class V>
    void Fields(V&) {}

private:
    std::int32_t pending_ = 0;
};

} // namespace Stacker
