/*
 * Sends level events and clicks on the debug buttons to the browser analytics object.
 */
#include "HyperCasual/CpiTest/Web/WebglCpiTestKit.h"

#include "Engine/Core/Scene.h"
#include "Engine/UI/Button.h"

namespace Velkor::HyperCasual {

void WebglCpiTestKit::Start() {
    // The listeners capture a Ref and test it at each click, so a button that outlives the kit
    // does nothing.
    const Engine::Ref<WebglCpiTestKit> self(this);
    const auto wire = [&self](const Engine::Ref<Engine::Button>& button,
                              void (BrowserAnalyticsWrapper::*call)()) {
        if (button) {
            button->onClick().AddListener([self, call] {
                if (self) {
                    (self->browserAnalytics().*call)();
                }
            });
        }
    };
    wire(levelStartButton, &BrowserAnalyticsWrapper::OnLevelStart);
    wire(levelEndButton, &BrowserAnalyticsWrapper::OnLevelEnd);
    wire(levelLoopButton, &BrowserAnalyticsWrapper::OnLevelLoop);
    wire(engagementButton, &BrowserAnalyticsWrapper::OnUpdateEngagament);
}

void WebglCpiTestKit::OnLevelStart() {
    browser_.OnLevelStart();
}

void WebglCpiTestKit::OnLevelEnd(bool justLooped) {
    browser_.OnLevelEnd();
    // A looping clear makes two calls, the level end first and then the loop.
    if (justLooped) {
        browser_.OnLevelLoop();
    }
}

} // namespace Velkor::HyperCasual
