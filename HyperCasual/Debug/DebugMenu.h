#pragma once

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "HyperCasual/Debug/DebugMenuSource.h"

#include <string>
#include <string_view>

namespace Velkor::HyperCasual {

// The debug menu that the hidden command opens: what the system service runs with (build, screen,
// resolution, A/B groups, last error) and switches for the debug tools (save reset, review request,
// FPS view, level moves, the ad debuggers). This component holds the menu's state and actions; a
// window draws it (Dear ImGui on the desktop), and a run without a window has nothing to draw.
class DebugMenu : public Engine::Behaviour {
public:
    static constexpr std::string_view templatePath = "Velkor/Prefabs/DebugMenu";

    template <class V>
    void Fields(V& /*v*/) {}

    // Once, by whoever created the menu: `source` is read and driven while `owner` (the component
    // that implements it) lives; once it is destroyed the menu shows nothing and does nothing.
    void ManualStart(DebugMenuSource& source, Engine::Ref<Engine::Behaviour> owner);
    void Show() { visible_ = true; }
    void Hide() { visible_ = false; }
    bool Visible() const { return visible_; }

    // The build, the physical screen and the resolution in use, one item a line.
    std::string ResolutionText() const;
    // One line per stored A/B group: "test_group_<index>: <group>".
    std::string AbTestText() const;
    // The last error or exception logged; empty before the first.
    std::string LastErrorText() const;

    // Resets the save record (new A/B groups; saving is then blocked until a restart).
    void ResetSaveData();
    void RequestReview();
    void ShowMediationDebugger();
    void ShowCreativeDebugger();
    void SetFpsView(bool shown);
    bool FpsViewShown() const { return fpsViewShown_; }
    void SetLevelMove(bool shown);
    bool LevelMoveShown() const { return levelMoveShown_; }
    void PrevLevel();
    void NextLevel();

private:
    DebugMenuSource* Source() const;

    DebugMenuSource* source_ = nullptr;
    Engine::Ref<Engine::Behaviour> owner_;
    bool visible_ = false;
    bool fpsViewShown_ = false;
    bool levelMoveShown_ = false;
};

} // namespace Velkor::HyperCasual
