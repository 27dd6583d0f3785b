/*
 * Keeps the current level's time and frame counters and reports them as start and end events
 * through the attached analytics object. A start clears the counters, play frames add to them, and
 * an end only reads them.
 */
#include "HyperCasual/Analytics/LevelEvents.h"

#include "HyperCasual/Analytics/Analytics.h"

#include <string>
#include <utility>
#include <vector>

namespace Velkor::HyperCasual {

namespace {
using Param = Analytics::Param;
} // namespace

void LevelEvents::OnLevelStart(bool sendEvent, double totalPlayTime) {
    // The counters restart even when no event is wanted or analytics is not attached.
    levelTime_ = 0.0f;
    levelFrames_ = 0;
    if (sendEvent && analytics_ != nullptr) {
        analytics_->AddEvent(Analytics::EventType::LevelStart,
                             {Param(std::string("total_play_time"), totalPlayTime)});
    }
}

void LevelEvents::SendLevelEnd(bool sendEvent, const char* customName, double totalPlayTime) const {
    if (!sendEvent || analytics_ == nullptr) {
        return;
    }
    // Seconds per frame in single precision; with no frame yet it is what 0 / 0 gives (not a number).
    const float averageFrameTime = levelTime_ / static_cast<float>(levelFrames_);
    // For example, 30 seconds over 1800 frames reports an average of about 0.0167.
    std::vector<Param> parameters{
        Param(std::string("level_time"), static_cast<double>(levelTime_)),
        Param(std::string("avg_frame_time"), static_cast<double>(averageFrameTime)),
        Param(std::string("total_play_time"), totalPlayTime),
    };
    if (customName == nullptr) {
        analytics_->AddEvent(Analytics::EventType::LevelEnd, std::move(parameters));
    } else {
        analytics_->AddEvent(std::string(customName), std::move(parameters));
    }
}

} // namespace Velkor::HyperCasual
