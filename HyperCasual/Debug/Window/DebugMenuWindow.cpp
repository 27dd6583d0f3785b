/*
 * Hooks the menu in at two places: an SDL event filter, which feeds Dear ImGui and holds back
 * presses on the menu, and a callback after each present, which draws. The filter only notes F1;
 * Draw acts on it, then looks for visible menus and records the result in menuShown_, which the
 * filter uses for the events that follow. The destructor shuts Dear ImGui down, so the window and
 * its GL context must still exist then.
 */
#include "HyperCasual/Debug/Window/DebugMenuWindow.h"

#include "Engine/Core/Scene.h"
#include "Engine/Runtime/Runtime.h"
#include "HyperCasual/Debug/DebugMenu.h"
#include "HyperCasual/Debug/HiddenCommand.h"

#include <SDL.h>
#include <algorithm>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <string>
#include <vector>

namespace Velkor::HyperCasual {

std::unique_ptr<DebugMenuWindow> DebugMenuWindow::Attach(Engine::Runtime& runtime) {
    if (!runtime.host().hasWindow() || SDL_GL_GetCurrentWindow() == nullptr) {
        return nullptr;
    }
    std::unique_ptr<DebugMenuWindow> window(new DebugMenuWindow(runtime.scene()));
    // The runtime may hold this callback longer than the layer lives. The weak pointer expires
    // together with alive_, so the raw pointer is not used after that.
    runtime.AddAfterPresent([layer = window.get(), alive = std::weak_ptr<bool>(window->alive_)] {
        if (alive.lock()) {
            layer->Draw();
        }
    });
    return window;
}

DebugMenuWindow::DebugMenuWindow(Engine::Scene& scene) : scene_(scene) {
    // Keeps the filter that was in place, so FilterEvent can chain to it and the destructor can
    // put it back.
    SDL_GetEventFilter(&previousFilter_, &previousFilterData_);
    SDL_SetEventFilter(&DebugMenuWindow::FilterEvent, this);
}

DebugMenuWindow::~DebugMenuWindow() {
    // Unhooked first, so no event reaches Dear ImGui during or after its shutdown.
    SDL_SetEventFilter(previousFilter_, previousFilterData_);
    if (imGuiStarted_) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
    }
}

void DebugMenuWindow::StartImGui() {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // nothing written beside the executable
    io.FontGlobalScale = 1.25f;
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(SDL_GL_GetCurrentWindow(), SDL_GL_GetCurrentContext());
    ImGui_ImplOpenGL3_Init("#version 330 core");
    imGuiStarted_ = true;
}

int DebugMenuWindow::FilterEvent(void* window, SDL_Event* event) {
    auto* self = static_cast<DebugMenuWindow*>(window);
    // The earlier filter decides first: an event it drops reaches neither Dear ImGui nor the F1
    // check.
    if (self->previousFilter_ != nullptr && self->previousFilter_(self->previousFilterData_, event) == 0) {
        return 0;
    }
    if (self->imGuiStarted_) {
        ImGui_ImplSDL2_ProcessEvent(event);
    }
    // Repeats are skipped, so holding F1 counts once. The action itself waits for Draw and so runs
    // outside SDL's event handling.
    if (event->type == SDL_KEYDOWN && event->key.keysym.sym == SDLK_F1 && event->key.repeat == 0) {
        self->hiddenCommandKey_ = true;
    }
    return self->Swallow(*event) ? 0 : 1;
}

bool DebugMenuWindow::Swallow(const SDL_Event& event) {
    // WantCaptureMouse keeps its last value while no ImGui frames run, so menuShown_ stops a
    // closed menu from taking presses. It is also tested first because there is no ImGui context
    // before a menu has been shown.
    const bool overMenu = menuShown_ && ImGui::GetIO().WantCaptureMouse;
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
        if (overMenu && event.button.button < 32) {
            // One bit per button: the left one, SDL's number 1, sets the value 2. Numbers from 32
            // up do not fit the mask and pass through.
            swallowedButtons_ |= 1u << event.button.button;
            return true;
        }
        return false;
    case SDL_MOUSEBUTTONUP: {
        // A release follows its press, not the pointer's position. Dragging off the menu still
        // swallows the release, while a press that began on the game gets its release even over
        // the menu.
        const std::uint32_t bit = event.button.button < 32 ? 1u << event.button.button : 0u;
        const bool swallowed = (swallowedButtons_ & bit) != 0;
        swallowedButtons_ &= ~bit;
        return swallowed;
    }
    case SDL_FINGERDOWN:
        if (overMenu) {
            swallowedFingers_.insert(event.tfinger.fingerId);
            return true;
        }
        return false;
    case SDL_FINGERUP:
        return swallowedFingers_.erase(event.tfinger.fingerId) > 0;
    default:
        return false;
    }
}

void DebugMenuWindow::Draw() {
    // Handled before the menus are gathered, so a menu opened by the command is drawn in this same
    // call.
    if (hiddenCommandKey_) {
        hiddenCommandKey_ = false;
        for (HiddenCommand* command : scene_.FindObjectsOfType<HiddenCommand>()) {
            command->Recognise();
        }
    }
    std::vector<DebugMenu*> menus;
    for (DebugMenu* menu : scene_.FindObjectsOfType<DebugMenu>()) {
        if (menu->Visible()) {
            menus.push_back(menu);
        }
    }
    menuShown_ = !menus.empty();
    if (!menuShown_) {
        return; // nothing to draw: no ImGui frame at all
    }
    if (!imGuiStarted_) {
        StartImGui();
    }
    // The backends go first: ImGui::NewFrame reads the display size and input they supply.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    for (DebugMenu* menu : menus) {
        DrawMenu(*menu);
    }
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void DebugMenuWindow::DrawMenu(DebugMenu& menu) {
    // Within the window, however small the desktop window is.
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos(ImVec2(8.0f, 8.0f), ImGuiCond_FirstUseEver);
    // A display 400 wide gives 384, leaving 8 on either side; the height of 0 fits the contents.
    // The condition applies this only at first use, so the user can move and resize the window
    // afterwards.
    ImGui::SetNextWindowSize(ImVec2(std::min(520.0f, display.x - 16.0f), 0.0f), ImGuiCond_FirstUseEver);
    bool open = true;
    if (ImGui::Begin("Debug menu", &open)) {
        ImGui::TextUnformatted(menu.ResolutionText().c_str());
        ImGui::Separator();
        const std::string groups = menu.AbTestText();
        ImGui::TextUnformatted(groups.empty() ? "No A/B groups" : groups.c_str());
        if (const std::string error = menu.LastErrorText(); !error.empty()) {
            ImGui::Separator();
            ImGui::TextWrapped("Last error: %s", error.c_str());
        }
        ImGui::Separator();
        // The checkbox edits a copy; the setter then stores the new value and tells the source.
        bool fpsView = menu.FpsViewShown();
        if (ImGui::Checkbox("FPS view", &fpsView)) {
            menu.SetFpsView(fpsView);
        }
        bool levelMove = menu.LevelMoveShown();
        if (ImGui::Checkbox("Level move buttons", &levelMove)) {
            menu.SetLevelMove(levelMove);
        }
        if (ImGui::Button("< Previous level")) {
            menu.PrevLevel();
        }
        ImGui::SameLine();
        if (ImGui::Button("Next level >")) {
            menu.NextLevel();
        }
        if (ImGui::Button("Mediation debugger")) {
            menu.ShowMediationDebugger();
        }
        ImGui::SameLine();
        if (ImGui::Button("Creative debugger")) {
            menu.ShowCreativeDebugger();
        }
        if (ImGui::Button("Request review")) {
            menu.RequestReview();
        }
        ImGui::SameLine();
        if (ImGui::Button("Reset save data")) {
            menu.ResetSaveData();
        }
    }
    // Dear ImGui requires End even when Begin returns false, as it does for a collapsed window.
    ImGui::End();
    // The title bar's close button clears `open`; the menu then drops out at the next Draw.
    if (!open) {
        menu.Hide();
    }
}

} // namespace Velkor::HyperCasual
