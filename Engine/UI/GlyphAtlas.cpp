/*
 * Renders a glyph on its first request, copies its coverage into a shared page texture and
 * remembers where it went. Get answers from the map; on a miss it rasterizes, asks Place for a
 * spot, writes the pixels and marks the page dirty. Place fills only the last page, along shelves
 * that stack towards higher y. The texture is told of new pixels in Flush, once per dirty page
 * however many glyphs were added.
 */
#include "Engine/UI/GlyphAtlas.h"

#include <algorithm>

namespace Engine {
namespace {

// Empty pixels between glyphs keep linear filtering from bleeding a neighbour in.
constexpr std::int32_t kPadding = 1;

} // namespace

// The floor of 16 keeps the largest glyph side Get accepts positive: 16 - 2 * 1 = 14.
GlyphAtlas::GlyphAtlas(std::int32_t pageSize) : pageSize_(std::max(pageSize, 16)) {}

GlyphAtlas::Page& GlyphAtlas::NewPage() {
    Page page;
    const auto bytes = static_cast<std::size_t>(pageSize_) * static_cast<std::size_t>(pageSize_);
    page.texture = std::make_shared<Texture2D>(pageSize_, pageSize_, TextureFormat::Alpha8,
                                               std::vector<std::uint8_t>(bytes, 0));
    page.shelfY = kPadding;
    page.cursorX = kPadding;
    // Growing the vector may move the pages, so Page pointers and references from before this call
    // must not be used afterwards.
    pages_.push_back(std::move(page));
    return pages_.back();
}

std::pair<GlyphAtlas::Page*, glm::ivec2> GlyphAtlas::Place(std::int32_t width, std::int32_t height) {
    Page* page = pages_.empty() ? &NewPage() : &pages_.back();
    // With 512-pixel pages and the cursor at 500, a width of 11 just fits (500 + 11 + 1 = 512),
    // while 12 starts a new shelf.
    if (page->cursorX + width + kPadding > pageSize_) {
        // Next shelf.
        page->shelfY += page->shelfHeight + kPadding;
        page->shelfHeight = 0;
        page->cursorX = kPadding;
    }
    if (page->shelfY + height + kPadding > pageSize_) {
        page = &NewPage();
    }
    const glm::ivec2 spot(page->cursorX, page->shelfY);
    page->cursorX += width + kPadding;
    // The shelf is as tall as its tallest glyph, so the next one clears them all.
    page->shelfHeight = std::max(page->shelfHeight, height);
    return {page, spot};
}

const AtlasGlyph& GlyphAtlas::Get(const FontFace& face, int glyph, std::int32_t pixelSize) {
    // The face is known by its address, so it must outlive its entries here.
    const auto key = std::make_tuple(&face, glyph, pixelSize);
    if (const auto found = glyphs_.find(key); found != glyphs_.end()) {
        return found->second;
    }
    AtlasGlyph placed;
    const GlyphBitmap bitmap = face.Rasterize(glyph, static_cast<float>(pixelSize));
    const std::int32_t limit = pageSize_ - 2 * kPadding;
    // Empty and oversized glyphs are stored without a page, so they are not rasterized again and
    // Text skips them.
    if (bitmap.width > 0 && bitmap.height > 0 && bitmap.width <= limit && bitmap.height <= limit) {
        auto [page, spot] = Place(bitmap.width, bitmap.height);
        // The bitmap's rows run top down; the page's bottom up.
        const std::span<std::uint8_t> pixels = page->texture->mutablePixels();
        for (std::int32_t row = 0; row < bitmap.height; ++row) {
            const auto source = bitmap.coverage.begin() + static_cast<std::ptrdiff_t>(row) * bitmap.width;
            // With spot.y = 1 and height 10, bitmap row 0 goes to page row 10 and row 9 to page
            // row 1.
            const std::int32_t pageRow = spot.y + bitmap.height - 1 - row;
            const auto target = pixels.begin() + static_cast<std::ptrdiff_t>(pageRow) * pageSize_ + spot.x;
            std::copy(source, source + bitmap.width, target);
        }
        page->dirty = true;
        const float size = static_cast<float>(pageSize_);
        placed.page = page->texture;
        placed.uv = {glm::vec2(spot) / size,
                     glm::vec2(spot + glm::ivec2(bitmap.width, bitmap.height)) / size};
        placed.size = glm::vec2(static_cast<float>(bitmap.width), static_cast<float>(bitmap.height));
        // Bitmap offsets are y down from the pen; the atlas places glyphs y up.
        placed.offset = glm::vec2(static_cast<float>(bitmap.offsetX),
                                  -static_cast<float>(bitmap.offsetY + bitmap.height));
    }
    // Map entries do not move on insertion, so references returned earlier stay valid.
    return glyphs_.emplace(key, std::move(placed)).first->second;
}

void GlyphAtlas::Flush() {
    for (Page& page : pages_) {
        if (page.dirty) {
            page.texture->MarkPixelsChanged();
            page.dirty = false;
        }
    }
}

} // namespace Engine
