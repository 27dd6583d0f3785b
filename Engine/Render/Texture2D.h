#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Engine {

// Pixel layouts a texture can hold. Alpha8 is one coverage byte per pixel (glyph atlases): drawn, it
// takes the colour it is given and the byte as alpha.
enum class TextureFormat { Rgba8, Alpha8 };

// The bytes of an image file (PNG, JPEG, ...) as read from disk, not decoded.
struct EncodedImage {
    std::vector<std::uint8_t> bytes;
};

// An image on the CPU, rows from the bottom up (the GPU's order). A GPU back end uploads it on first
// use and again when `version()` changes.
class Texture2D {
public:
    Texture2D(std::int32_t width, std::int32_t height, TextureFormat format,
              std::vector<std::uint8_t> pixels);
    // An RGBA8 texture of a known size whose pixels stay encoded until `pixels()` is first asked
    // for: a run whose renderer draws nothing never decodes it. Its size is valid at once.
    Texture2D(std::int32_t width, std::int32_t height, EncodedImage image);

    std::int32_t width() const { return width_; }
    std::int32_t height() const { return height_; }
    TextureFormat format() const { return format_; }
    // Decodes an encoded texture when its pixels are not held (on the thread that draws). A file
    // whose header could be read but whose image data cannot gives transparent pixels.
    const std::vector<std::uint8_t>& pixels() const;
    // Whether the pixels are held decoded.
    bool decoded() const { return !encoded_ || !pixels_.empty(); }
    // Lets go of the decoded pixels of an encoded texture once a GPU copy holds them: its file's bytes
    // stay, so a later pixels() (a new GL context, smaller levels asked for later) decodes them again.
    // A texture made from pixels keeps them: they are its only copy.
    void ReleaseDecodedPixels() const;

    // Replaces all pixels (same size and format); for atlases that grow their content.
    void SetPixels(std::vector<std::uint8_t> pixels);
    // The pixels for an owner that fills the texture in place (a glyph atlas), so that no second copy
    // is kept beside them. MarkPixelsChanged() after a batch of edits has the renderer upload them.
    std::span<std::uint8_t> mutablePixels();
    void MarkPixelsChanged() { ++version_; }
    // Linear filtering (default) or nearest for pixel-exact images.
    bool smooth() const { return smooth_; }
    void SetSmooth(bool smooth) {
        smooth_ = smooth;
        ++version_;
    }

    std::uint64_t version() const { return version_; }
    std::weak_ptr<const bool> lifetime() const { return lifetime_; }

private:
    std::int32_t width_;
    std::int32_t height_;
    TextureFormat format_;
    mutable std::vector<std::uint8_t> pixels_;
    mutable std::optional<EncodedImage> encoded_;
    bool smooth_ = true;
    std::uint64_t version_ = 1;
    std::shared_ptr<const bool> lifetime_ = std::make_shared<const bool>(true);
};

// Reads a PNG/JPEG/TGA/BMP file as RGBA8: its header now, its pixels when first used (see the
// encoded constructor). None when the file is missing or not an image; `error` then says why.
std::shared_ptr<Texture2D> LoadTexture2D(const std::filesystem::path& path, std::string* error = nullptr);

} // namespace Engine
