// The system service's level events: the play-time counters of a level and what is reported of it.
#include "Engine/Core/Scene.h"
#include "HyperCasual/Analytics/Analytics.h"
#include "HyperCasual/Resolution/AdaptiveResolution.h"
#include "HyperCasual/Service/SystemService.h"

namespace Velkor::HyperCasual {

namespace {
using Param = Analytics::Param;
} // namespace

void SystemService::OnLevelStart(bool sendEvent, bool enableOpaqueTextureThisLevelOnly) {
    if (!started_) {
        scene().log().Error("SystemService.OnLevelStart before ManualStart is ignored");
        return;
    }
    // A finished level that lasted long enough measured the frame rate: the resolution may move.
    if (resolution_) {
        resolution_->OnLevelStart(levelTime, levelFrames);
    }
    levelTime = 0.0f;
    levelFrames = 0;
    if (sendEvent) {
        analytics_->AddEvent(Analytics::EventType::LevelStart,
                             {Param(std::string("total_play_time"), saveData().totalPlayTime)});
    }
    Save();
    if (resolution_) {
        resolution_->SetOpaqueTexture(enableOpaqueTextureThisLevelOnly);
    }
}

void SystemService::SendLevelEvent(bool sendEvent, const char* customName) {
    if (!sendEvent || !started_) {
        return;
    }
    // Seconds per frame in single precision; with no frame yet it is what 0 / 0 gives (not a number).
    const float averageFrameTime = levelTime / static_cast<float>(levelFrames);
    std::vector<Param> parameters{
        Param(std::string("level_time"), static_cast<double>(levelTime)),
        Param(std::string("avg_frame_time"), static_cast<double>(averageFrameTime)),
        Param(std::string("total_play_time"), saveData().totalPlayTime),
    };
    if (customName == nullptr) {
        analytics_->AddEvent(Analytics::EventType::LevelEnd, std::move(parameters));
    } else {
        analytics_->AddEvent(std::string(customName), std::move(parameters));
    }
}

void SystemService::OnLevelEnd(bool sendEvent) {
    SendLevelEvent(sendEvent, nullptr);
}

void SystemService::OnPastLevelEnd(bool sendEvent) {
    SendLevelEvent(sendEvent, "qv_past_level_end");
}

void SystemService::OnLevelFail(bool sendEvent) {
    SendLevelEvent(sendEvent, "qv_level_fail");
}

void SystemService::OnPastLevelFail(bool sendEvent) {
    SendLevelEvent(sendEvent, "qv_past_level_fail");
}

void SystemService::OnPurchase(const StoreItem& item) {
    if (analytics_) {
        analytics_->AddPurchaseEvent(item);
    }
}

} // namespace Velkor::HyperCasual
