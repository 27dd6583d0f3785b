#pragma once

namespace Velkor::HyperCasual {

// The browser build's counterpart of the attribution wrapper, driven by the web CPI test kit. A
// browser has no attribution SDK of ours; a game that sends its level flow to browser analytics puts
// the calls here. As shipped they do nothing, so the web build reports no attribution events.
class BrowserAnalyticsWrapper {
public:
    void OnLevelStart() {}
    void OnLevelEnd() {}
    void OnLevelLoop() {}
    void OnUpdateEngagament() {}
};

} // namespace Velkor::HyperCasual
