#pragma once

#include <cstdint>
#include <memory>
#include <set>

namespace Engine {
class Runtime;
class Scene;
} // namespace Engine

union SDL_Event;

namespace Velkor::HyperCasual {

class DebugMenu;

// The debug menu on the desktop window: Dear ImGui over the window's SDL2 window and OpenGL context,
// drawn over each presented frame while a debug menu is visible. F1 is the hidden command's desktop
// key. A run without a window has no such layer (its debug menu still works, with nothing drawn).
// Dear ImGui itself starts when a menu is first shown: a start that never opens one does not pay for
// its cursors and its SDL and GL set-up.
class DebugMenuWindow {
public:
    // Starts Dear ImGui on `runtime`'s window and draws after each present; null when the runtime has
    // no window. The layer must go before `runtime` does (it stops drawing when destroyed).
    static std::unique_ptr<DebugMenuWindow> Attach(Engine::Runtime& runtime);
    ~DebugMenuWindow();
    DebugMenuWindow(const DebugMenuWindow&) = delete;
    DebugMenuWindow& operator=(const DebugMenuWindow&) = delete;

private:
    explicit DebugMenuWindow(Engine::Scene& scene);
    // SDL's event filter: every event goes to Dear ImGui first; a press on the menu goes no further
    // (with its release), so the game does not get it too.
    static int FilterEvent(void* window, SDL_Event* event);
    bool Swallow(const SDL_Event& event);
    void Draw();
    void StartImGui();
    static void DrawMenu(DebugMenu& menu);

    Engine::Scene& scene_;
    bool imGuiStarted_ = false;
    bool hiddenCommandKey_ = false;           // F1 went down since the last draw
    bool menuShown_ = false;                  // a menu was drawn in the last frame
    std::uint32_t swallowedButtons_ = 0;      // mouse buttons whose press went to the menu
    std::set<std::int64_t> swallowedFingers_; // fingers whose touch went to the menu
    int (*previousFilter_)(void*, SDL_Event*) = nullptr;
    void* previousFilterData_ = nullptr;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace Velkor::HyperCasual
