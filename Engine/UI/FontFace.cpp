/*
 * Loads one face of a font file with stb_truetype and answers glyph lookups, metrics and coverage
 * bitmaps for any pixel size. Load maps the file and parses it in place, so later queries keep
 * reading from the mapping. Vertical metrics are kept in font units and multiplied by Scale on
 * request, which lets one face serve many sizes.
 */
#include "Engine/UI/FontFace.h"

#include "Engine/Storage/MappedFile.h"

#include <stb_truetype.h>

namespace Engine {

struct FontFace::Impl {
    // Mapped, not read: of a CJK collection (tens of megabytes) a Latin text touches a few pages.
    std::unique_ptr<MappedFile> file;
    // Holds raw pointers into the mapped bytes, so the mapping above must live as long as this.
    stbtt_fontinfo info{};
    int ascent = 0;
    int descent = 0;
    int lineGap = 0;
};

FontFace::FontFace(std::unique_ptr<Impl> impl, std::string name)
    : impl_(std::move(impl)), name_(std::move(name)) {}

// Defined here because deleting the Impl needs its full definition.
FontFace::~FontFace() = default;

std::shared_ptr<FontFace> FontFace::Load(const std::filesystem::path& path, int index, std::string* error) {
    const auto fail = [error](std::string why) -> std::shared_ptr<FontFace> {
        if (error != nullptr) {
            *error = std::move(why);
        }
        return nullptr;
    };
    auto impl = std::make_unique<Impl>();
    impl->file = MappedFile::Open(path);
    if (!impl->file) {
        return fail("cannot open font " + path.string());
    }
    const auto bytes = impl->file->bytes();
    // An empty file is refused before the parser reads from it. The offset is negative when the
    // file has no face of that index; a plain font file has only face 0.
    const int offset = bytes.empty() ? -1 : stbtt_GetFontOffsetForIndex(bytes.data(), index);
    if (offset < 0 || stbtt_InitFont(&impl->info, bytes.data(), offset) == 0) {
        return fail("not a font, or no face " + std::to_string(index) + ": " + path.string());
    }
    stbtt_GetFontVMetrics(&impl->info, &impl->ascent, &impl->descent, &impl->lineGap);
    return std::shared_ptr<FontFace>(
        new FontFace(std::move(impl), path.filename().string() + "#" + std::to_string(index)));
}

// Returns 0, the font's missing-glyph entry, when the font does not cover the code point.
int FontFace::GlyphIndex(char32_t codePoint) const {
    return stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(codePoint));
}

float FontFace::Scale(float pixelSize) const {
    // The pixel size is that of the em square, not of ascent to descent. With 1000 units per em
    // and size 20 the scale is 0.02, so an advance of 500 units becomes 10 pixels.
    return stbtt_ScaleForMappingEmToPixels(&impl_->info, pixelSize);
}
float FontFace::Ascent(float pixelSize) const {
    return static_cast<float>(impl_->ascent) * Scale(pixelSize);
}
// Usually negative, as the font measures upwards from the baseline.
float FontFace::Descent(float pixelSize) const {
    return static_cast<float>(impl_->descent) * Scale(pixelSize);
}
float FontFace::LineGap(float pixelSize) const {
    return static_cast<float>(impl_->lineGap) * Scale(pixelSize);
}

float FontFace::Advance(int glyph, float pixelSize) const {
    int advance = 0;
    int bearing = 0;
    stbtt_GetGlyphHMetrics(&impl_->info, glyph, &advance, &bearing);
    return static_cast<float>(advance) * Scale(pixelSize);
}

float FontFace::Kerning(int left, int right, float pixelSize) const {
    return static_cast<float>(stbtt_GetGlyphKernAdvance(&impl_->info, left, right)) * Scale(pixelSize);
}

GlyphBitmap FontFace::Rasterize(int glyph, float pixelSize) const {
    GlyphBitmap bitmap;
    const float scale = Scale(pixelSize);
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    // The box is relative to the glyph's origin with y pointing down, so y0 is negative for ink
    // above the baseline. The drawing call below must use the same scale, or the glyph would not
    // match the box.
    stbtt_GetGlyphBitmapBox(&impl_->info, glyph, scale, scale, &x0, &y0, &x1, &y1);
    if (x1 <= x0 || y1 <= y0) {
        return bitmap; // a space or an empty glyph
    }
    bitmap.width = x1 - x0;
    bitmap.height = y1 - y0;
    bitmap.offsetX = x0;
    bitmap.offsetY = y0;
    // One byte per pixel and no padding between rows, which is why the width is also passed as the
    // row stride.
    bitmap.coverage.resize(static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height));
    stbtt_MakeGlyphBitmap(&impl_->info, bitmap.coverage.data(), bitmap.width, bitmap.height, bitmap.width,
                          scale, scale, glyph);
    return bitmap;
}

void FontFace::DropResidentPages() const {
    impl_->file->DropResidentPages();
}

} // namespace Engine
