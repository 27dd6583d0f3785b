/*
 * Empty bodies that let callers link and run without any effect.
 */
#include "HyperCasual/Scripts/SystemService.h"

namespace Velkor::HyperCasual {

// The assignment callback is dropped without being called, so nothing may wait for it.
void SystemService::ManualStart(CpiTestKit& /*cpiTestKit*/, std::vector<AbTestEntryPtr> /*abTestEntries*/,
                                std::function<void()> /*onTestGroupAssign*/) {}

void SystemService::OnLevelStart(bool /*sendEvent*/, bool /*enableOpaqueTextureThisLevelOnly*/) {}

void SystemService::OnLevelEnd(bool /*sendEvent*/) {}

Engine::Routine SystemService::CoTryShowInterstitial(float /*interval*/,
                                                     std::optional<std::string> /*placement*/) {
    // Makes this function a coroutine; without it no Routine would be returned.
    co_return;
}

} // namespace Velkor::HyperCasual
