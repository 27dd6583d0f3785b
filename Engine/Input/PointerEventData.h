#pragma once

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Ref.h"
#include "Engine/Input/RaycastResult.h"

#include <cstdint>
#include <glm/vec2.hpp>

namespace Engine {

enum class InputButton { Left, Right, Middle };

// One tracked pointer (a finger or a mouse button) as handlers see it. Positions are pixels of the
// current output resolution, origin bottom-left, y up.
struct PointerEventData {
    std::int32_t pointerId = 0;
    InputButton button = InputButton::Left;
    glm::vec2 position{0.0f};
    // Movement since the previous frame's cast.
    glm::vec2 delta{0.0f};
    glm::vec2 pressPosition{0.0f};
    // Unscaled time of the press, and of the last click, in seconds since start.
    double pressTime = 0.0;
    double clickTime = 0.0;
    // Clicks in a row on the same target, each within the double-click interval of the last.
    std::int32_t clickCount = 0;
    bool eligibleForClick = false;
    // The nearest hit at this pointer's latest cast and at its press.
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    // The object that took the press (and gets the release), and the object hit at the press.
    Ref<GameObject> pointerPress;
    Ref<GameObject> rawPointerPress;

    bool IsPointerMoving() const { return delta.x != 0.0f || delta.y != 0.0f; }
};

} // namespace Engine
