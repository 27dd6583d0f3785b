#pragma once

#include "Engine/Core/Ref.h"
#include "Engine/UI/Button.h"
#include "HyperCasual/CpiTest/CpiTestKit.h"
#include "HyperCasual/CpiTest/Web/BrowserAnalyticsWrapper.h"

namespace Velkor::HyperCasual {

// The CPI test kit of the browser build: the same level operations and engagement timer, reaching a
// BrowserAnalyticsWrapper instead of the attribution wrapper, which it never starts (the page has no
// attribution SDK). Four optional debug buttons send a level start, end, loop or engagement by hand.
// It is a CpiTestKit, so the game's driver holds either; the browser build registers it under the
// kit's type name, so the same scene content makes this one there.
class WebglCpiTestKit : public CpiTestKit {
public:
    Engine::Ref<Engine::Button> levelStartButton;
    Engine::Ref<Engine::Button> levelEndButton;
    Engine::Ref<Engine::Button> levelLoopButton;
    Engine::Ref<Engine::Button> engagementButton;

    template <class V>
    void Fields(V& v) {
        CpiTestKit::Fields(v);
        v("levelStartButton", levelStartButton);
        v("levelEndButton", levelEndButton);
        v("levelLoopButton", levelLoopButton);
        v("engagementButton", engagementButton);
    }

    // The scene's attribution wrapper as it is, unstarted: what the service sends through it (ad
    // revenue, purchases) goes nowhere in the browser.
    AdjustWrapper* GetAdjustWrapper() override { return adjust.get(); }
    void OnLevelStart() override;
    void OnLevelEnd(bool justLooped) override;

    BrowserAnalyticsWrapper& browserAnalytics() { return browser_; }

    void Start() override;

protected:
    void SendEngagement() override { browser_.OnUpdateEngagament(); }

private:
    BrowserAnalyticsWrapper browser_;
};

} // namespace Velkor::HyperCasual
