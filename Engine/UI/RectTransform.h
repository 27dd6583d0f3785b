#pragma once

#include "Engine/Core/Component.h"
#include "Engine/UI/RectLayout.h"

namespace Engine {

// The layout of a UI element inside its parent (see RectLayout), in canvas units. Its scale is the
// object's Transform scale (x and y, around the pivot), which children share; rotation is not used
// by the UI. An object under a canvas without a RectTransform fills its parent.
class RectTransform final : public Component {
public:
    const RectLayout& layout() const { return layout_; }
    void SetLayout(const RectLayout& layout) { layout_ = layout; }

    glm::vec2 anchorMin() const { return layout_.anchorMin; }
    void SetAnchorMin(glm::vec2 anchor) { layout_.anchorMin = anchor; }
    glm::vec2 anchorMax() const { return layout_.anchorMax; }
    void SetAnchorMax(glm::vec2 anchor) { layout_.anchorMax = anchor; }
    glm::vec2 anchoredPosition() const { return layout_.anchoredPosition; }
    void SetAnchoredPosition(glm::vec2 position) { layout_.anchoredPosition = position; }
    glm::vec2 sizeDelta() const { return layout_.sizeDelta; }
    void SetSizeDelta(glm::vec2 size) { layout_.sizeDelta = size; }
    glm::vec2 pivot() const { return layout_.pivot; }
    void SetPivot(glm::vec2 pivot) { layout_.pivot = pivot; }

    // Stretches to the parent's rectangle, inset by nothing.
    void FillParent() {
        layout_.anchorMin = glm::vec2(0.0f);
        layout_.anchorMax = glm::vec2(1.0f);
        layout_.anchoredPosition = glm::vec2(0.0f);
        layout_.sizeDelta = glm::vec2(0.0f);
    }

    template <class V>
    void Fields(V& v) {
        v("anchorMin", layout_.anchorMin);
        v("anchorMax", layout_.anchorMax);
        v("anchoredPosition", layout_.anchoredPosition);
        v("sizeDelta", layout_.sizeDelta);
        v("pivot", layout_.pivot);
    }

private:
    RectLayout layout_;
};

} // namespace Engine
