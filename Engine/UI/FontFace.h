#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

// A glyph rendered to coverage bytes, rows top down. (offsetX, offsetY) is the bitmap's top-left
// corner relative to the pen on the baseline, y down (so offsetY is negative above the baseline).
struct GlyphBitmap {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t offsetX = 0;
    std::int32_t offsetY = 0;
    std::vector<std::uint8_t> coverage;
};

// One face of a TrueType or OpenType (also CFF-flavoured) font file or collection, read with
// stb_truetype. Sizes are "em" sizes in pixels: at pixel size 40 the font's em square is 40 pixels.
class FontFace {
public:
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // Face `index` of the file (collections hold several); none when the file is missing or not a
    // font, with the reason in `error`.
    static std::shared_ptr<FontFace> Load(const std::filesystem::path& path, int index = 0,
                                          std::string* error = nullptr);

    const std::string& name() const { return name_; }

    // The face's glyph for a code point; 0 when the face has none.
    int GlyphIndex(char32_t codePoint) const;

    // Metrics at `pixelSize`, in pixels.
    float Scale(float pixelSize) const;
    float Ascent(float pixelSize) const;
    float Descent(float pixelSize) const; // negative: below the baseline
    float LineGap(float pixelSize) const;
    float Advance(int glyph, float pixelSize) const;
    float Kerning(int left, int right, float pixelSize) const;

    GlyphBitmap Rasterize(int glyph, float pixelSize) const;
    // Takes the font file's pages read so far out of the process's memory (see
    // MappedFile::DropResidentPages): what later questions read comes back from the file.
    void DropResidentPages() const;

private:
    struct Impl;
    explicit FontFace(std::unique_ptr<Impl> impl, std::string name);

    std::unique_ptr<Impl> impl_;
    std::string name_;
};

} // namespace Engine
