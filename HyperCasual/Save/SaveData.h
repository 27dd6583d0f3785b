#pragma once

#include <cmath>
#include <cstdint>
#include <fmt/format.h>
#include <optional>
#include <string>
#include <vector>

namespace Velkor::HyperCasual {

// The install's save record, kept by the system service (as SystemService::SaveData) and stored as one
// JSON object whose keys are these fields in this order.
struct SaveData {
    double totalPlayTime = 0.0; // seconds of play (no full-screen ad showing) over all runs
    bool vibrationEnabled = true;
    bool soundEnabled = true;
    bool testGroupAssigned = false;
    bool reviewRequested = false;
    std::vector<std::string> testGroupValues; // per test index: prefix + "_" + group, "" where no test
    float urpDpi = 0.0f;                      // 0 is fixed to the default dpi on load
    std::int32_t msaa = 1;
    bool shadowCascadeEnabled = false;
    std::optional<std::string> firstOpenTime; // UTC date-time text of the first start
    std::optional<std::string> userData;      // the game's own record as JSON text
    float prevFps = 0.0f;
    float prevUrpDpi = 0.0f;
    std::int32_t prevMsaa = 0;
    bool prevShadowCascadeEnabled = false;
    float dFpsPerReso = 0.0f;

    SaveData() = default;
    SaveData(float defaultUrpDpi, bool cascadeEnabled) {
        Verify(defaultUrpDpi);
        shadowCascadeEnabled = cascadeEnabled;
    }

    // Repairs what an older or damaged record may hold: a sample count the renderer has no mode for,
    // no usable dpi, a play time that is negative or not a number. Returns a line per correction of a
    // value a record really held (an older record's 0 sample count and 0 dpi are only defaults).
    std::vector<std::string> Verify(float defaultUrpDpi) {
        std::vector<std::string> corrections;
        if (msaa != 1 && msaa != 2 && msaa != 4 && msaa != 8) {
            if (msaa != 0) {
                corrections.push_back(fmt::format("msaa {} is not 1, 2, 4 or 8; using 1", msaa));
            }
            msaa = 1;
        }
        if (!std::isfinite(urpDpi) || urpDpi <= 0.0f) {
            if (urpDpi != 0.0f) {
                corrections.push_back(
                    fmt::format("urpDpi {} is not a positive dpi; using {}", urpDpi, defaultUrpDpi));
            }
            urpDpi = defaultUrpDpi;
        }
        if (!std::isfinite(totalPlayTime) || totalPlayTime < 0.0) {
            corrections.push_back(fmt::format("totalPlayTime {} is not a play time; using 0", totalPlayTime));
            totalPlayTime = 0.0;
        }
        return corrections;
    }

    template <class V>
    void Fields(V& v) {
        v("totalPlayTime", totalPlayTime);
        v("vibrationEnabled", vibrationEnabled);
        v("soundEnabled", soundEnabled);
        v("testGroupAssigned", testGroupAssigned);
        v("reviewRequested", reviewRequested);
        v("testGroupValues", testGroupValues);
        v("urpDpi", urpDpi);
        v("msaa", msaa);
        v("shadowCascadeEnabled", shadowCascadeEnabled);
        v("firstOpenTime", firstOpenTime);
        v("userData", userData);
        v("prevFps", prevFps);
        v("prevUrpDpi", prevUrpDpi);
        v("prevMsaa", prevMsaa);
        v("prevShadowCascadeEnabled", prevShadowCascadeEnabled);
        v("dFpsPerReso", dFpsPerReso);
    }

    friend bool operator==(const SaveData&, const SaveData&) = default;
};

} // namespace Velkor::HyperCasual
