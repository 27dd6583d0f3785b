#pragma once

#include <limits>

namespace Velkor::HyperCasual {

// An ad format's load state and delay kept in one float, as the ad service keeps it per format:
//   ready    above 1e10 (set to the largest float)   an ad is loaded
//   idle     at most -1e10 (set to the lowest float) no ad is wanted
//   waiting  in (0, 1e10)                            a load request is due once it has counted down to 0
//   loading  in (-1e10, 0] (set to 0)                a load request is outstanding
namespace AdLoadTimer {

inline constexpr float Ready = std::numeric_limits<float>::max();
inline constexpr float Idle = std::numeric_limits<float>::lowest();
inline constexpr float Loading = 0.0f;
// A delay this short sends the request at the next update.
inline constexpr float RequestSoon = 0.001f;

constexpr bool IsReady(float timer) {
    return timer > 1e10f;
}
constexpr bool IsIdle(float timer) {
    return timer <= -1e10f;
}
constexpr bool IsWaiting(float timer) {
    return timer > 0.0f && timer < 1e10f;
}
constexpr bool IsLoading(float timer) {
    return timer > -1e10f && timer <= 0.0f;
}
constexpr bool IsQueued(float timer) {
    return IsWaiting(timer) || IsLoading(timer);
}

} // namespace AdLoadTimer
} // namespace Velkor::HyperCasual
