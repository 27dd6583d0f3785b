#pragma once

#include "Engine/Core/Behaviour.h"
#include "Engine/Input/EventHandlers.h"

#include <functional>

namespace Sdk {

// A part of an SDK screen that reacts to a press and release over it (an ad's body, a banner). It
// needs a graphic with raycastTarget on, on its own object or a child.
class PressArea final : public Engine::Behaviour, public Engine::IPointerClickHandler {
public:
    std::function<void()> onPress;

    void OnPointerClick(const Engine::PointerEventData& eventData) override;
};

} // namespace Sdk
