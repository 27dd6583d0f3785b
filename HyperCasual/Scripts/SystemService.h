#pragma once

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Routine.h"
#include "HyperCasual/Scripts/AbTestEntry.h"
#include "HyperCasual/Scripts/AbTestValueList.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Velkor::HyperCasual {

class CpiTestKit;

// The casual-game layer's system service as the game's scene driver talks to it: started once with
// the CPI test kit and the game's A/B tests, told about level starts and ends, asked for the assigned
// A/B groups and for an interstitial between levels.
//
// Placeholder until the service itself lands: the operations exist with the signatures the driver
// uses and do nothing. No group is assigned, so every test reads its first value. The operations are
// virtual so that tests can watch the calls.
class SystemService : public Engine::Behaviour {
public:
    virtual void ManualStart(CpiTestKit& cpiTestKit, std::vector<AbTestEntryPtr> abTestEntries,
                             std::function<void()> onTestGroupAssign);

    // A view of the assigned groups; it stays valid for the service's life.
    virtual AbTestValueList GetAbTestValueList() const { return AbTestValueList(&testGroupValues); }

    virtual void OnLevelStart(bool sendEvent, bool enableOpaqueTextureThisLevelOnly);
    virtual void OnLevelEnd(bool sendEvent);
    // Offers an interstitial once `interval` seconds of play have passed since the last one.
    virtual Engine::Routine CoTryShowInterstitial(float interval, std::optional<std::string> placement);

    // Set by the game; run by the debug previous-level and next-level buttons.
    std::function<void()> OnPrevLevelButton;
    std::function<void()> OnNextLevelButton;

private:
    std::vector<std::string> testGroupValues;
};

} // namespace Velkor::HyperCasual
