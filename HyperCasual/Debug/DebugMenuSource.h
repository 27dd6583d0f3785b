#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Velkor::HyperCasual {

// What the debug menu shows, read when it is drawn.
struct DebugStatus {
    bool started = false;
    std::int32_t buildVersion = 0;
    std::int32_t physicalWidth = 0;
    std::int32_t physicalHeight = 0;
    float physicalDpi = 0.0f;
    float screenDpi = 0.0f;
    std::int32_t msaaSamples = 0;
    bool shadowCascaded = false;
    bool highPerformance = false;
    float levelTime = 0.0f;
    double totalPlayTime = 0.0;
    std::vector<std::string> testGroupValues;
    std::optional<std::string> lastError;
};

// The side of whoever runs the game that the debug menu reads and drives (the system service). The
// menu knows only this interface, so the debug tools sit below the service that opens them.
class DebugMenuSource {
public:
    virtual ~DebugMenuSource() = default;

    virtual DebugStatus CurrentDebugStatus() const = 0;
    // Resets the save record (new A/B groups; saving is then blocked until a restart).
    virtual void ResetSaveData() = 0;
    virtual void RequestInAppReviewForDebug() = 0;
    virtual void ShowMediationDebugger() = 0;
    virtual void ShowCreativeDebugger() = 0;
    virtual void SetEnableFpsView(bool enabled) = 0;
    virtual void SetEnableLevelMoveDebug(bool enabled) = 0;
    virtual void MoveToPrevLevelForDebug() = 0;
    virtual void MoveToNextLevelForDebug() = 0;

protected:
    DebugMenuSource() = default;
    DebugMenuSource(const DebugMenuSource&) = default;
    DebugMenuSource& operator=(const DebugMenuSource&) = default;
};

} // namespace Velkor::HyperCasual
