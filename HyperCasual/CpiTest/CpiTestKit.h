#pragma once

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "HyperCasual/Attribution/AdjustWrapper.h"

#include <cstdint>
#include <limits>
#include <string_view>

namespace Velkor::HyperCasual {

// Turns the game's level flow into attribution events: holds the attribution wrapper (a component of
// the same template), starts it once, forwards level starts and ends, and sends an engagement event
// for every `engagementEventInterval` seconds of play. The system service takes the started wrapper at
// its own start.
//
// The level operations are virtual so that the game's tests can watch the driver's calls. Main thread
// only.
class CpiTestKit : public Engine::Behaviour {
public:
    static constexpr std::string_view templatePath = "Velkor/HyperCasual/Prefabs/CpiTestKit";
    // Each frame counts at most this much: below 20 frames a second the kit counts less than real time.
    static constexpr float maxFrameTime = 0.05f;

    // Editor-set.
    float engagementEventInterval = 30.0f;
    Engine::Ref<AdjustWrapper> adjust;

    template <class V>
    void Fields(V& v) {
        v("engagementEventInterval", engagementEventInterval);
        v("adjust", adjust);
    }

    // Starts the wrapper on the first call; none when the kit was configured without one.
    virtual AdjustWrapper* GetAdjustWrapper();
    virtual void OnLevelStart();
    // `justLooped`: the cleared level was the last of its table on the first pass (adds the loop event).
    virtual void OnLevelEnd(bool justLooped);

    bool started() const { return started_; }
    // Play time counted towards the next engagement event.
    float time() const { return time_; }

    void Update() override;

protected:
    // What the timer does every `engagementEventInterval` seconds: the attribution event.
    virtual void SendEngagement();

private:
    void EnsureStarted();

    bool started_ = false;
    float time_ = 0.0f;
    std::int64_t lastUpdateFrame_ = std::numeric_limits<std::int64_t>::min();
};

} // namespace Velkor::HyperCasual
