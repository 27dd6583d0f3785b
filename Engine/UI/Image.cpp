/*
 * Draws an image as one overlay quad in its tinted colour, loading the sprite from its path on the
 * first draw that has a visible colour and a world.
 */
#include "Engine/UI/Image.h"

#include "Engine/Render/OverlayBatch.h"
#include "Engine/Render/RenderWorld.h"

namespace Engine {

void Image::Draw(UiDrawContext& context, const UiPlacement& toScreen, const UiRect& localRect) {
    const Color color = drawColor();
    if (color.a <= 0.0f) {
        return;
    }
    // While sprite_ is empty, each such draw asks for the texture again.
    if (!sprite_ && !spritePath_.empty() && context.world != nullptr) {
        sprite_ = context.world->LoadTexture(spritePath_);
    }
    const UiRect rect = toScreen.Apply(localRect);
    if (rect.max.x <= rect.min.x || rect.max.y <= rect.min.y) {
        return;
    }
    context.overlay.AddRect({rect.min, rect.max}, color, sprite_);
}

} // namespace Engine
