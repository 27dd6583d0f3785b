/*
 * Turns a rectangle into a quad whose corners and texture coordinates share one order, so each
 * corner samples its matching point; swapping a uvRect's min and max on one axis mirrors the
 * image.
 */
#include "Engine/Render/OverlayBatch.h"

namespace Engine {

void OverlayBatch::AddRect(const PixelRect& rect, Color color, std::shared_ptr<const Texture2D> texture,
                           const PixelRect& uvRect) {
    OverlayQuad quad;
    quad.corners = {rect.min, glm::vec2(rect.max.x, rect.min.y), rect.max, glm::vec2(rect.min.x, rect.max.y)};
    quad.uvs = {uvRect.min, glm::vec2(uvRect.max.x, uvRect.min.y), uvRect.max,
                glm::vec2(uvRect.min.x, uvRect.max.y)};
    quad.color = color;
    quad.texture = std::move(texture);
    quads_.push_back(std::move(quad));
}

} // namespace Engine
