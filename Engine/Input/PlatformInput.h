#pragma once

#include "Engine/Platform/PlatformEvent.h"

#include <vector>

namespace Engine {

class Application;
class EventSystem;
class Host;
class Keyboard;
class Scene;
class Screen;

// Hands the host's events to the engine: pointers to the event system (window coordinates turned
// into output pixels, origin bottom-left, through the screen's letterbox), keys to the keyboard,
// window changes to the screen and a quit request to the application.
class PlatformInput {
public:
    PlatformInput(Screen& screen, EventSystem& eventSystem, Keyboard& keyboard, Application& application);

    // Installs the input services in `scene` (which must already hold the Screen): the event
    // system (if missing), the keyboard with Esc bound to quit and F11 to the host's full-screen
    // toggle, and this router. `host` must outlive the scene.
    static PlatformInput& Install(Scene& scene, Host& host);

    void Handle(const PlatformEvent& event);
    void Handle(const std::vector<PlatformEvent>& events) {
        for (const auto& event : events) {
            Handle(event);
        }
    }

private:
    Screen& screen_;
    EventSystem& eventSystem_;
    Keyboard& keyboard_;
    Application& application_;
};

} // namespace Engine
