/*
 * Routes each host event to the service that deals with its kind. Install finds or creates those
 * services and adds the router last, because it keeps references to them. Handle tests the event's
 * type in turn and ignores a type it does not know.
 */
#include "Engine/Input/PlatformInput.h"

#include "Engine/Core/Scene.h"
#include "Engine/Input/EventSystem.h"
#include "Engine/Input/Keyboard.h"
#include "Engine/Platform/Host.h"
#include "Engine/Platform/Screen.h"

#include <stdexcept>

namespace Engine {

PlatformInput::PlatformInput(Screen& screen, EventSystem& eventSystem, Keyboard& keyboard,
                             Application& application)
    : screen_(screen), eventSystem_(eventSystem), keyboard_(keyboard), application_(application) {}

PlatformInput& PlatformInput::Install(Scene& scene, Host& host) {
    Screen* screen = scene.FindService<Screen>();
    // The screen is the one service not created here, so a missing one stops the setup before
    // anything is added to the scene.
    if (screen == nullptr) {
        throw std::logic_error("the input needs the Screen service installed first");
    }
    EventSystem* eventSystem = scene.FindService<EventSystem>();
    if (eventSystem == nullptr) {
        eventSystem = &EventSystem::Install(scene);
    }
    Keyboard* keyboard = scene.FindService<Keyboard>();
    if (keyboard == nullptr) {
        keyboard = &scene.AddService(std::make_unique<Keyboard>());
    }
    Application& application = scene.application();
    // On a keyboard that was already in the scene, this and the F11 binding replace what those
    // keys ran before.
    keyboard->SetAction(Key::Escape, [&application] { application.Quit(); });
    // The screen pointer is captured by value, since the local variable is gone by the time the
    // key is pressed.
    keyboard->SetAction(Key::F11, [&host, screen] {
        host.SetFullScreen(!host.fullScreen());
        // Reads the state back from the host, so the screen records what the host reports after
        // the toggle, not what was asked for.
        screen->SetFullScreen(host.fullScreen());
    });
    return scene.AddService(std::make_unique<PlatformInput>(*screen, *eventSystem, *keyboard, application));
}

void PlatformInput::Handle(const PlatformEvent& event) {
    if (const auto* pointer = std::get_if<WindowPointerEvent>(&event)) {
        // Converted on arrival: the event system queues output pixels, so a later window change
        // does not move input already queued.
        const glm::vec2 position = screen_.letterbox().WindowToOutput(pointer->windowPosition);
        switch (pointer->phase) {
        case PointerPhase::Down:
            eventSystem_.InjectPointerDown(pointer->pointerId, position);
            break;
        case PointerPhase::Move:
            eventSystem_.InjectPointerMove(pointer->pointerId, position);
            break;
        case PointerPhase::Up:
            eventSystem_.InjectPointerUp(pointer->pointerId, position);
            break;
        }
    } else if (const auto* key = std::get_if<KeyEvent>(&event)) {
        keyboard_.Handle(*key);
    } else if (const auto* changed = std::get_if<WindowChangedEvent>(&event)) {
        screen_.SetWindowSize(changed->windowSize);
        screen_.SetFullScreen(changed->fullScreen);
    } else if (std::holds_alternative<QuitEvent>(event)) {
        application_.Quit();
    }
}

} // namespace Engine
