#pragma once

#include "Engine/Core/Behaviour.h"
#include "Engine/UI/RectLayout.h"

#include <cstdint>
#include <glm/vec2.hpp>

namespace Engine {

class UiSystem;

// The root of a screen-space UI drawn over the 3D view. Everything under its object is laid out
// in canvas units: content is authored for `referenceResolution` and scaled to the screen (the
// geometric blend of the width and height ratios, weighted by `matchWidthOrHeight`: 0 follows the
// width, 1 the height). A disabled canvas draws nothing and takes no presses. Canvases with a
// higher sorting order are drawn over, and take presses before, those with a lower one.
class Canvas final : public Behaviour {
public:
    ~Canvas() override;

    std::int32_t sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(std::int32_t order) { sortingOrder_ = order; }
    glm::vec2 referenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(glm::vec2 resolution) { referenceResolution_ = resolution; }
    bool scaleWithScreenSize() const { return scaleWithScreenSize_; }
    void SetScaleWithScreenSize(bool scale) { scaleWithScreenSize_ = scale; }
    float matchWidthOrHeight() const { return matchWidthOrHeight_; }
    void SetMatchWidthOrHeight(float match) { matchWidthOrHeight_ = match; }

    // Screen pixels per canvas unit on a screen of `screenSize` pixels (1 without scaling).
    float ScaleFactor(glm::vec2 screenSize) const;
    // The canvas's rectangle in canvas units: from (0, 0) to the screen size over the scale factor.
    UiRect Rect(glm::vec2 screenSize) const;

    void OnEnable() override;
    void OnDisable() override;

    template <class V>
    void Fields(V& v) {
        bool isEnabled = enabled();
        v("enabled", isEnabled);
        SetEnabled(isEnabled);
        v("sortingOrder", sortingOrder_);
        v("referenceResolution", referenceResolution_);
        v("scaleWithScreenSize", scaleWithScreenSize_);
        v("matchWidthOrHeight", matchWidthOrHeight_);
    }

private:
    friend class UiSystem;
    std::int32_t sortingOrder_ = 0;
    glm::vec2 referenceResolution_{1080.0f, 2400.0f};
    bool scaleWithScreenSize_ = true;
    float matchWidthOrHeight_ = 0.5f;
    UiSystem* registeredWith_ = nullptr;
};

} // namespace Engine
