#pragma once

#include "Engine/Render/Color.h"
#include "Engine/Render/Texture2D.h"

#include <array>
#include <glm/vec2.hpp>
#include <memory>
#include <vector>

namespace Engine {

// A rectangle in output pixels: origin at the bottom-left of the picture, y up.
struct PixelRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
};

// One screen-space quad of the 2D overlay. Corners go bottom-left, bottom-right, top-right,
// top-left (any winding draws; no culling). The colour multiplies the texture: an Rgba8 texture
// is tinted by it, an Alpha8 texture (a glyph atlas) takes the colour's RGB and uses its byte times
// the colour's alpha as coverage; without a texture the quad is the plain colour.
struct OverlayQuad {
    std::array<glm::vec2, 4> corners{};
    std::array<glm::vec2, 4> uvs{glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(1, 1), glm::vec2(0, 1)};
    Color color{1.0f};
    std::shared_ptr<const Texture2D> texture;
};

// The 2D layer drawn over the 3D view (UI images, buttons, text). Fill it during the frame; the
// renderer draws its quads at output resolution after the 3D pass, in submission order (later quads
// over earlier ones), alpha-blended, without depth, and then empties it for the next frame.
//
//   OverlayBatch& overlay = renderer.overlay();
//   overlay.AddRect({{10, 10}, {210, 60}}, Color(0.2f, 0.2f, 0.2f, 0.8f));        // a panel
//   overlay.AddRect({{20, 20}, {52, 52}}, Color(1.0f), iconTexture);               // an image
//   overlay.AddRect(glyphRect, textColor, glyphAtlas, {{u0, v0}, {u1, v1}});       // a glyph
//
// Texture coordinates run 0..1 from the texture's bottom-left (Texture2D keeps rows bottom up).
class OverlayBatch {
public:
    void AddRect(const PixelRect& rect, Color color) { AddRect(rect, color, nullptr); }
    void AddRect(const PixelRect& rect, Color color, std::shared_ptr<const Texture2D> texture,
                 const PixelRect& uvRect = {{0.0f, 0.0f}, {1.0f, 1.0f}});
    void AddQuad(OverlayQuad quad) { quads_.push_back(std::move(quad)); }

    const std::vector<OverlayQuad>& quads() const { return quads_; }
    bool empty() const { return quads_.empty(); }
    void Clear() { quads_.clear(); }

private:
    std::vector<OverlayQuad> quads_;
};

} // namespace Engine
