#pragma once

#include <glm/vec2.hpp>

namespace Engine {

// An axis-aligned rectangle in 2D (canvas or screen units, y up).
struct UiRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    bool Contains(glm::vec2 point) const {
        return point.x >= min.x && point.x < max.x && point.y >= min.y && point.y < max.y;
    }
};

// A 2D placement without rotation: p' = offset + scale * p.
struct UiPlacement {
    glm::vec2 offset{0.0f};
    glm::vec2 scale{1.0f};

    glm::vec2 Apply(glm::vec2 point) const { return offset + scale * point; }
    // The rectangle's image (min/max swap where a scale is negative).
    UiRect Apply(const UiRect& rect) const;
    // This placement followed by a child's local one.
    UiPlacement Then(const UiPlacement& local) const { return {Apply(local.offset), scale * local.scale}; }
};

// How an element sits in its parent: anchors are fractions of the parent's rectangle (equal anchors
// pin a point, different ones stretch), the pivot is the fraction of the element's own rectangle
// that the anchored position places, and sizeDelta is the size beyond what the anchors span.
struct RectLayout {
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};
    glm::vec2 pivot{0.5f};

    // The element's size within `parentRect`.
    glm::vec2 Size(const UiRect& parentRect) const;
    // Where the pivot lands in the parent's coordinates.
    glm::vec2 PivotPosition(const UiRect& parentRect) const;
    // The element's rectangle in its own coordinates (the pivot at the origin).
    UiRect LocalRect(const UiRect& parentRect) const;

    friend bool operator==(const RectLayout&, const RectLayout&) = default;
};

} // namespace Engine
