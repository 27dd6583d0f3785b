/*
 * Turns the running game's status into text and forwards the menu's actions to the source given in
 * ManualStart. Each access goes through Source(), which is null before ManualStart and after the
 * owner is gone; texts then fall back to a fixed message or an empty string, and actions reach
 * nobody. No status is cached: each text call fetches it anew.
 */
#include "HyperCasual/Debug/DebugMenu.h"

#include "Engine/Core/Scene.h"

#include <fmt/format.h>

namespace Velkor::HyperCasual {

namespace {
const char* YesNo(bool value) {
    return value ? "True" : "False";
}
} // namespace

void DebugMenu::ManualStart(DebugMenuSource& source, Engine::Ref<Engine::Behaviour> owner) {
    // Only the address is kept, so the source has to live as long as the owner, whose Ref tells
    // whether the pointer may still be used.
    source_ = &source;
    owner_ = std::move(owner);
}

// Tests the owner, because the raw pointer stays non-null after the component is destroyed.
DebugMenuSource* DebugMenu::Source() const {
    return owner_ ? source_ : nullptr;
}

std::string DebugMenu::ResolutionText() const {
    const DebugMenuSource* source = Source();
    if (source == nullptr) {
        return "System service not started";
    }
    // One snapshot serves the whole text, so its lines agree with each other.
    const DebugStatus status = source->CurrentDebugStatus();
    if (!status.started) {
        return "System service not started";
    }
    std::string text = fmt::format("Build {}\n", status.buildVersion);
    text += fmt::format("Screen {}x{} @ {} dpi\n", status.physicalWidth, status.physicalHeight,
                        status.physicalDpi);
    text += fmt::format("Resolution dpi {} msaa {} cascades {}\n", status.screenDpi, status.msaaSamples,
                        YesNo(status.shadowCascaded));
    text += fmt::format("High performance {}\n", YesNo(status.highPerformance));
    text += fmt::format("Level time {:.1f} s, total play {:.1f} s", status.levelTime, status.totalPlayTime);
    return text;
}

std::string DebugMenu::AbTestText() const {
    const DebugMenuSource* source = Source();
    if (source == nullptr) {
        return {};
    }
    const DebugStatus status = source->CurrentDebugStatus();
    if (!status.started) {
        return {};
    }
    std::string text;
    const std::vector<std::string>& groups = status.testGroupValues;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        // The break comes before each group except the first, so two groups give two lines with no
        // empty one after them.
        text += fmt::format("{}test_group_{}: {}", i == 0 ? "" : "\n", i, groups[i]);
    }
    return text;
}

std::string DebugMenu::LastErrorText() const {
    const DebugMenuSource* source = Source();
    // Does not look at `started`, unlike the other texts, so an error reported before the service
    // has started still shows.
    return source != nullptr ? source->CurrentDebugStatus().lastError.value_or(std::string()) : std::string();
}

void DebugMenu::ResetSaveData() {
    if (DebugMenuSource* source = Source()) {
        source->ResetSaveData();
    }
}

void DebugMenu::RequestReview() {
    if (DebugMenuSource* source = Source()) {
        source->RequestInAppReviewForDebug();
    }
}

void DebugMenu::ShowMediationDebugger() {
    if (DebugMenuSource* source = Source()) {
        source->ShowMediationDebugger();
    }
}

void DebugMenu::ShowCreativeDebugger() {
    if (DebugMenuSource* source = Source()) {
        source->ShowCreativeDebugger();
    }
}

void DebugMenu::SetFpsView(bool shown) {
    // Remembered even without a source; the menu's checkbox reads this value back.
    fpsViewShown_ = shown;
    if (DebugMenuSource* source = Source()) {
        source->SetEnableFpsView(shown);
    }
}

void DebugMenu::SetLevelMove(bool shown) {
    levelMoveShown_ = shown;
    if (DebugMenuSource* source = Source()) {
        source->SetEnableLevelMoveDebug(shown);
    }
}

void DebugMenu::PrevLevel() {
    if (DebugMenuSource* source = Source()) {
        source->MoveToPrevLevelForDebug();
    }
}

void DebugMenu::NextLevel() {
    if (DebugMenuSource* source = Source()) {
        source->MoveToNextLevelForDebug();
    }
}

} // namespace Velkor::HyperCasual
