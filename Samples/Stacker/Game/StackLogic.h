#pragma once

#include <glm/vec2.hpp>
#include <vector>

namespace Stacker {

// The horizontal axis a block slides along: world x or world z.
enum class Axis { X = 0, Z = 1 };

// The other axis: blocks alternate between the two.
constexpr Axis Other(Axis axis) {
    return axis == Axis::X ? Axis::Z : Axis::X;
}

// A block seen from above: its centre and size on the ground plane, as (x, z).
struct Footprint {
    glm::vec2 center{0.0f};
    glm::vec2 size{0.0f};

    float Min(Axis axis) const { return center[Index(axis)] - size[Index(axis)] * 0.5f; }
    float Max(Axis axis) const { return center[Index(axis)] + size[Index(axis)] * 0.5f; }
    static int Index(Axis axis) { return axis == Axis::X ? 0 : 1; }

    friend bool operator==(const Footprint&, const Footprint&) = default;
};

// What a drop does to the moving block.
struct CutResult {
    // Some of the block rests on the one below; false: it missed entirely and falls whole.
    bool placed = false;
    // It came to rest within the tolerance and was snapped onto the block below, losing nothing.
    bool perfect = false;
    // The part that stays and becomes the new top (meaningful only when placed).
    Footprint kept;
    // The parts that overhang the block below and fall away; a miss falls as one piece.
    std::vector<Footprint> fallen;
};

// Drops `moving` onto `below` along `axis` (the axis it slid along; across it both have the same
// extent). The overlap along the axis stays; what overhangs on either side is cut off. Touching edges
// or no overlap at all is a miss. An offset of at most `perfectTolerance` from the block below is
// snapped onto it.
CutResult Cut(const Footprint& below, const Footprint& moving, Axis axis, float perfectTolerance);

// Where a block sliding back and forth over [-range, range] is after `travel` units of travel from
// -range (a triangle wave: out to +range, back to -range, and again).
float SlideOffset(float travel, float range);

} // namespace Stacker
