#pragma once

#include "Engine/Platform/PixelSize.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <variant>

namespace Engine {

enum class PointerPhase { Down, Move, Up };

// A mouse button or a finger, in window coordinates (top-left origin, y down, fractional pixels of
// the window). Mouse buttons have ids -1 (left), -2 (right), -3 (middle); fingers count from 0 in the
// order they touched, reusing the lowest free id.
struct WindowPointerEvent {
    PointerPhase phase = PointerPhase::Down;
    std::int32_t pointerId = 0;
    glm::vec2 windowPosition{0.0f, 0.0f};
};

// The keys the engine itself acts on; everything else is Other.
enum class Key { Other, Escape, F11, R };

struct KeyEvent {
    Key key = Key::Other;
    bool pressed = true; // false on release
    bool repeat = false; // held key auto-repeat
};

// The user closed the window or the OS asked the app to end.
struct QuitEvent {};

// The window's size (in pointer coordinates) changed, or it entered or left full screen.
struct WindowChangedEvent {
    PixelSize windowSize;
    bool fullScreen = false;
};

using PlatformEvent = std::variant<WindowPointerEvent, KeyEvent, QuitEvent, WindowChangedEvent>;

// Pointer ids of the mouse buttons.
constexpr std::int32_t kMouseLeftPointerId = -1;
constexpr std::int32_t kMouseRightPointerId = -2;
constexpr std::int32_t kMouseMiddlePointerId = -3;

} // namespace Engine
