#pragma once

#include "Engine/Core/Behaviour.h"
#include "Engine/Render/Color.h"
#include "Engine/UI/RectLayout.h"

#include <functional>

namespace Engine {

class GlyphAtlas;
class FontStack;
class OverlayBatch;
class RenderWorld;

// What a graphic draws with: the frame's overlay, and the text resources of the UI.
struct UiDrawContext {
    OverlayBatch& overlay;
    GlyphAtlas& atlas;
    // The text faces, loaded on first use (images never need them).
    std::function<const FontStack&()> fonts;
    RenderWorld* world = nullptr; // loads sprite textures by path; none loads nothing
    // Screen pixels per canvas unit of the canvas being drawn.
    float canvasScale = 1.0f;
};

// Something a canvas draws (an image, a text). It draws its colour (times the tint a button gives
// it) in its rectangle, and takes presses there while `raycastTarget` is on.
class Graphic : public Behaviour {
public:
    Color color() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool target) { raycastTarget_ = target; }

    // A multiplier of the colour owned by interaction (button states), not by content.
    Color tint() const { return tint_; }
    void SetTint(Color tint) { tint_ = tint; }
    Color drawColor() const { return color_ * tint_; }

    // Draws the graphic: `localRect` in its own canvas-unit coordinates, `toScreen` maps them to
    // screen pixels.
    virtual void Draw(UiDrawContext& context, const UiPlacement& toScreen, const UiRect& localRect) = 0;

protected:
    explicit Graphic(Color color, bool raycastTarget) : color_(color), raycastTarget_(raycastTarget) {}

    template <class V>
    void GraphicFields(V& v) {
        bool isEnabled = enabled();
        v("enabled", isEnabled);
        SetEnabled(isEnabled);
        v("color", color_);
        v("raycastTarget", raycastTarget_);
    }

private:
    Color color_;
    bool raycastTarget_;
    Color tint_{1.0f};
};

} // namespace Engine
