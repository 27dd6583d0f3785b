#pragma once

#include "Engine/Render/OverlayBatch.h"
#include "Engine/Render/Texture2D.h"
#include "Engine/UI/FontFace.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

namespace Engine {

// Where one rendered glyph sits in the atlas, and how it stands to the pen (pixels, y up): its
// bitmap spans [pen.x + offset.x, + size.x] and [pen.y + offset.y, + size.y].
struct AtlasGlyph {
    std::shared_ptr<const Texture2D> page; // none for an empty glyph (a space)
    PixelRect uv;
    glm::vec2 offset{0.0f};
    glm::vec2 size{0.0f};
};

// Glyphs rendered once per face, glyph and whole pixel size, packed on shelves into square Alpha8
// pages. A full page is left as it is (quads already queued keep drawing from it) and a new page
// starts. Pages upload their new glyphs at the next Flush, once a frame.
//
// A page is kept twice, in memory and as a texture, and whole from its first glyph: 512 pixels hold a
// screen's worth of text at phone sizes (a few dozen glyphs), where 1024 kept 1.5 MiB more from the
// start and sent four times the bytes with every page update.
class GlyphAtlas {
public:
    explicit GlyphAtlas(std::int32_t pageSize = 512);

    const AtlasGlyph& Get(const FontFace& face, int glyph, std::int32_t pixelSize);

    // Hands glyphs added since the last flush to the pages' textures.
    void Flush();

    std::size_t pageCount() const { return pages_.size(); }
    std::size_t glyphCount() const { return glyphs_.size(); }
    std::int32_t pageSize() const { return pageSize_; }

private:
    struct Page {
        std::shared_ptr<Texture2D> texture; // glyphs are written straight into its pixels
        std::int32_t shelfY = 0;
        std::int32_t shelfHeight = 0;
        std::int32_t cursorX = 0;
        bool dirty = false;
    };

    Page& NewPage();
    // A spot for a w x h bitmap, starting a new shelf or page as needed.
    std::pair<Page*, glm::ivec2> Place(std::int32_t width, std::int32_t height);

    std::int32_t pageSize_;
    std::vector<Page> pages_;
    std::map<std::tuple<const FontFace*, int, std::int32_t>, AtlasGlyph> glyphs_;
};

} // namespace Engine
