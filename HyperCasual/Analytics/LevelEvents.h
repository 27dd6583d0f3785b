#pragma once

#include <cstdint>

namespace Velkor::HyperCasual {

class Analytics;

// The play-time counters of the level being played and the events reported of it: "level start" with
// the total play time, and "level end" (or a custom end name: past level end, level fail, past level
// fail) with the level's time, its average frame time and the total play time.
class LevelEvents {
public:
    // Events go to `analytics` from here on; before, nothing is sent.
    void Attach(Analytics& analytics) { analytics_ = &analytics; }

    float LevelTime() const { return levelTime_; }
    std::int32_t LevelFrames() const { return levelFrames_; }

    // A frame of play (no full-screen ad showing).
    void OnPlayFrame(float dt) {
        levelTime_ += dt;
        ++levelFrames_;
    }
    // A new level: the counters start again; the start event is sent when asked for.
    void OnLevelStart(bool sendEvent, double totalPlayTime);
    // The level's end under the standard name (`customName` none) or a custom one.
    void SendLevelEnd(bool sendEvent, const char* customName, double totalPlayTime) const;

private:
    Analytics* analytics_ = nullptr;
    float levelTime_ = 0.0f;
    std::int32_t levelFrames_ = 0;
};

} // namespace Velkor::HyperCasual
