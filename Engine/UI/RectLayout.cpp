#include "Engine/UI/RectLayout.h"

#include <glm/common.hpp>

namespace Engine {

UiRect UiPlacement::Apply(const UiRect& rect) const {
    const glm::vec2 a = Apply(rect.min);
    const glm::vec2 b = Apply(rect.max);
    return {glm::min(a, b), glm::max(a, b)};
}

glm::vec2 RectLayout::Size(const UiRect& parentRect) const {
    return (anchorMax - anchorMin) * parentRect.size() + sizeDelta;
}

glm::vec2 RectLayout::PivotPosition(const UiRect& parentRect) const {
    const glm::vec2 anchorLow = parentRect.min + anchorMin * parentRect.size();
    const glm::vec2 anchorHigh = parentRect.min + anchorMax * parentRect.size();
    // The anchored position is measured from the point of the anchor span that the pivot names.
    return anchorLow + (anchorHigh - anchorLow) * pivot + anchoredPosition;
}

UiRect RectLayout::LocalRect(const UiRect& parentRect) const {
    const glm::vec2 size = Size(parentRect);
    return {-pivot * size, (glm::vec2(1.0f) - pivot) * size};
}

} // namespace Engine
