/*
 * Pure geometry on footprints, with no scene access. Cutting is an interval overlap on the slide
 * axis; the other axis is carried over from the moving block.
 */
#include "Samples/Stacker/Game/StackLogic.h"

#include <algorithm>
#include <cmath>

namespace Stacker {

namespace {
// Below this an overlap or a remainder is rounding, not a piece.
constexpr float sliver = 1e-4f;

Footprint Span(const Footprint& across, Axis axis, float from, float to) {
    Footprint piece = across;
    const int i = Footprint::Index(axis);
    piece.center[i] = (from + to) * 0.5f;
    piece.size[i] = to - from;
    return piece;
}
} // namespace

CutResult Cut(const Footprint& below, const Footprint& moving, Axis axis, float perfectTolerance) {
    CutResult result;
    const int i = Footprint::Index(axis);
    // Below spanning -1.5..1.5 and moving -1..2 keep -1..1.5, and 1.5..2 falls.
    const float low = std::max(below.Min(axis), moving.Min(axis));
    const float high = std::min(below.Max(axis), moving.Max(axis));
    if (high - low <= sliver) {
        result.fallen.push_back(moving);
        return result;
    }
    result.placed = true;
    // The sizes must match too, or snapping the centre would leave an overhang. `fallen` stays
    // empty here.
    if (std::abs(moving.center[i] - below.center[i]) <= perfectTolerance &&
        std::abs(moving.size[i] - below.size[i]) <= sliver) {
        result.perfect = true;
        result.kept = moving;
        result.kept.center[i] = below.center[i];
        return result;
    }
    result.kept = Span(moving, axis, low, high);
    if (low - moving.Min(axis) > sliver) {
        result.fallen.push_back(Span(moving, axis, moving.Min(axis), low));
    }
    if (moving.Max(axis) - high > sliver) {
        result.fallen.push_back(Span(moving, axis, high, moving.Max(axis)));
    }
    return result;
}

float SlideOffset(float travel, float range) {
    if (range <= 0.0f) {
        return 0.0f;
    }
    // One period is out and back: at range 4.5 it is 18, with travel 0 at -4.5, 9 at +4.5 and 13.5
    // at 0.
    const float period = 4.0f * range;
    const float t = std::fmod(std::max(travel, 0.0f), period);
    // 0..2r goes out from -r to +r, 2r..4r comes back.
    return t <= 2.0f * range ? -range + t : 3.0f * range - t;
}

} // namespace Stacker
