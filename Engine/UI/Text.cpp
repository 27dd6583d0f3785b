#include "Engine/UI/Text.h"

#include "Engine/Render/OverlayBatch.h"
#include "Engine/UI/GlyphAtlas.h"
#include "Engine/UI/Utf8.h"

#include <cmath>
#include <glm/common.hpp>

namespace Engine {

void Text::Draw(UiDrawContext& context, const UiPlacement& toScreen, const UiRect& localRect) {
    const Color color = drawColor();
    if (color.a <= 0.0f || text_.empty() || context.canvasScale <= 0.0f) {
        return;
    }
    const FontStack& fonts = context.fonts();
    if (fonts.empty()) {
        return;
    }
    // Laid out in unscaled screen pixels (canvas units times the canvas scale); the element's own
    // scale then applies to the glyph quads, so an animated scale does not re-render glyphs.
    const auto pixelSize =
        static_cast<std::int32_t>(std::lround(static_cast<float>(fontSize_) * context.canvasScale));
    if (pixelSize <= 0) {
        return;
    }
    const LayoutKey key{pixelSize, localRect.size() * context.canvasScale, alignment_, lineSpacing_, wrap_,
                        &fonts};
    if (!(key == layoutKey_) || text_ != layoutText_) {
        TextLayoutSettings settings;
        settings.pixelSize = static_cast<float>(pixelSize);
        settings.alignment = alignment_;
        settings.lineSpacing = lineSpacing_;
        settings.wrap = wrap_;
        settings.boxSize = key.box;
        layout_ = LayoutText(fonts, DecodeUtf8(text_), settings);
        layoutKey_ = key;
        layoutText_ = text_;
    }
    const float toCanvas = 1.0f / context.canvasScale;
    for (const PlacedGlyph& placed : layout_.glyphs) {
        const AtlasGlyph& glyph = context.atlas.Get(*placed.face, placed.glyph, pixelSize);
        if (!glyph.page) {
            continue;
        }
        // Whole pixels keep glyph edges sharp at the unscaled size.
        const glm::vec2 corner = glm::floor(placed.pen + glyph.offset + glm::vec2(0.5f));
        const glm::vec2 localMin = localRect.min + corner * toCanvas;
        const glm::vec2 localMax = localMin + glyph.size * toCanvas;
        const UiRect rect = toScreen.Apply(UiRect{localMin, localMax});
        context.overlay.AddRect({rect.min, rect.max}, color, glyph.page, glyph.uv);
    }
}

} // namespace Engine
