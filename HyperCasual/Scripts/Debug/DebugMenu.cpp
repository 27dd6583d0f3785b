/*
 * Turns debug requests into calls on one SystemService, and that service's state into text.
 * ManualStart stores the pointer; the other methods fetch it through Service() at each call and
 * treat null as nothing to do or show. The two summary texts also need a started service, while
 * the error text and the actions need just the pointer. The view toggles keep their own flag
 * besides passing it on.
 */
#include "HyperCasual/Scripts/Debug/DebugMenu.h"

#include "Engine/Core/Scene.h"
#include "HyperCasual/Scripts/SystemService.h"

#include <fmt/format.h>

namespace Velkor::HyperCasual {

namespace {
const char* YesNo(bool value) {
    return value ? "True" : "False";
}
} // namespace

void DebugMenu::ManualStart(SystemService& service) {
    service_ = &service;
}

SystemService* DebugMenu::Service() const {
    return service_.get();
}

std::string DebugMenu::ResolutionText() const {
    const SystemService* service = Service();
    if (service == nullptr || !service->started()) {
        return "System service not started";
    }
    std::string text = fmt::format("Build {}\n", service->BuildVersion());
    text += fmt::format("Screen {}x{} @ {} dpi\n", service->physicalWidth(), service->physicalHeight(),
                        service->physicalDpi());
    text += fmt::format("Resolution dpi {} msaa {} cascades {}\n", service->ScreenDpi(),
                        service->MsaaSamples(), YesNo(service->ShadowCascaded()));
    text += fmt::format("High performance {}\n", YesNo(service->HasHighPerformance()));
    text += fmt::format("Level time {:.1f} s, total play {:.1f} s", service->LevelTime(),
                        service->saveData().totalPlayTime);
    return text;
}

std::string DebugMenu::AbTestText() const {
    const SystemService* service = Service();
    if (service == nullptr || !service->started()) {
        return {};
    }
    std::string text;
    const std::vector<std::string>& groups = service->saveData().testGroupValues;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        // The line break goes before each entry except the first, so groups a and b give
        // "test_group_0: a", a break, then "test_group_1: b" with no break at the end. Padded
        // empty groups still get a line, which keeps the numbers equal to the list positions.
        text += fmt::format("{}test_group_{}: {}", i == 0 ? "" : "\n", i, groups[i]);
    }
    return text;
}

std::string DebugMenu::LastErrorText() const {
    const SystemService* service = Service();
    // A missing service and a service without an error both give an empty string.
    return service != nullptr ? service->LastError().value_or(std::string()) : std::string();
}

void DebugMenu::ResetSaveData() {
    if (SystemService* service = Service()) {
        service->ResetSaveData();
    }
}

void DebugMenu::RequestReview() {
    if (SystemService* service = Service()) {
        service->RequestInAppReviewForDebug();
    }
}

void DebugMenu::ShowMediationDebugger() {
    if (SystemService* service = Service()) {
        service->ShowMediationDebugger();
    }
}

void DebugMenu::ShowCreativeDebugger() {
    if (SystemService* service = Service()) {
        service->ShowCreativeDebugger();
    }
}

void DebugMenu::SetFpsView(bool shown) {
    // The flag changes even when there is no service to tell, and ManualStart does not pass it on
    // later.
    fpsViewShown_ = shown;
    if (SystemService* service = Service()) {
        service->SetEnableFpsView(shown);
    }
}

void DebugMenu::SetLevelMove(bool shown) {
    levelMoveShown_ = shown;
    if (SystemService* service = Service()) {
        service->SetEnableLevelMoveDebug(shown);
    }
}

void DebugMenu::PrevLevel() {
    // The handler is tested as well as the service, because calling an empty std::function throws
    // std::bad_function_call.
    if (SystemService* service = Service(); service != nullptr && service->OnPrevLevelButton) {
        service->OnPrevLevelButton();
    }
}

void DebugMenu::NextLevel() {
    if (SystemService* service = Service(); service != nullptr && service->OnNextLevelButton) {
        service->OnNextLevelButton();
    }
}

} // namespace Velkor::HyperCasual
