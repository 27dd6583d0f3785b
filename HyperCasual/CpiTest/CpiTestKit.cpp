/*
 * Passes level starts and ends to the attribution wrapper and raises the periodic engagement event
 * from Update. The first level call or wrapper request starts the wrapper; the timer runs
 * independently of that.
 */
#include "HyperCasual/CpiTest/CpiTestKit.h"

#include "Engine/Core/Scene.h"
#include "HyperCasual/Attribution/AdjustWrapper.h"

#include <algorithm>

namespace Velkor::HyperCasual {

AdjustWrapper* CpiTestKit::GetAdjustWrapper() {
    EnsureStarted();
    return adjust.get();
}

void CpiTestKit::OnLevelStart() {
    EnsureStarted();
    if (adjust) {
        adjust->OnLevelStart();
    }
}

void CpiTestKit::OnLevelEnd(bool justLooped) {
    EnsureStarted();
    if (adjust) {
        adjust->OnLevelEnd(justLooped);
    }
}

void CpiTestKit::EnsureStarted() {
    if (started_) {
        return;
    }
    // Set before ManualStart, so a call back into the kit from there cannot start the wrapper
    // twice.
    started_ = true;
    if (adjust) {
        adjust->ManualStart();
    }
}

void CpiTestKit::SendEngagement() {
    if (adjust) {
        adjust->OnUpdateEngagement();
    }
}

void CpiTestKit::Update() {
    const Engine::Time& clock = scene().time();
    // A second Update within one frame adds no time.
    if (lastUpdateFrame_ == clock.frameCount()) {
        return;
    }
    lastUpdateFrame_ = clock.frameCount();
    // Every frame counts, also while an ad plays; the step does not start the wrapper.
    time_ += std::min(clock.unscaledDeltaTime(), maxFrameTime);
    if (time_ >= engagementEventInterval) {
        SendEngagement();
        // Subtracting keeps the overshoot: 30.02 with an interval of 30 carries 0.02 over.
        time_ -= engagementEventInterval;
    }
}

} // namespace Velkor::HyperCasual
