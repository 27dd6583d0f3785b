/*
 * Holds an image as raw pixels, as an encoded file, or as both while a decoded copy is kept.
 * Loading reads the whole file but only parses its header; the first call to pixels() decodes it,
 * and releasing the pixels returns the texture to its encoded state. Writing to the pixels drops
 * the encoded bytes, since they no longer match.
 */
#include "Engine/Render/Texture2D.h"

#include "Engine/Storage/WholeFile.h"

#include <limits>
#include <stb_image.h>
#include <stdexcept>

namespace Engine {

namespace {
std::size_t BytesPerPixel(TextureFormat format) {
    return format == TextureFormat::Rgba8 ? 4 : 1;
}
std::size_t PixelBytes(std::int32_t width, std::int32_t height, TextureFormat format) {
    // Both sides are widened before multiplying, so a large image does not overflow 32-bit
    // arithmetic.
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * BytesPerPixel(format);
}
} // namespace

Texture2D::Texture2D(std::int32_t width, std::int32_t height, TextureFormat format,
                     std::vector<std::uint8_t> pixels)
    : width_(width), height_(height), format_(format), pixels_(std::move(pixels)) {
    // The sign tests come before PixelBytes, which would turn a negative side into a huge unsigned
    // number.
    if (width <= 0 || height <= 0 || pixels_.size() != PixelBytes(width, height, format)) {
        throw std::invalid_argument("texture pixels do not match its size and format");
    }
}

Texture2D::Texture2D(std::int32_t width, std::int32_t height, EncodedImage image)
    : width_(width), height_(height), format_(TextureFormat::Rgba8), encoded_(std::move(image)) {
    if (width <= 0 || height <= 0) {
        throw std::invalid_argument("an encoded texture needs its size");
    }
}

// Although const, this fills the mutable pixel store, so two threads must not make the first call
// on one texture at the same time.
const std::vector<std::uint8_t>& Texture2D::pixels() const {
    if (!decoded()) {
        // Files store rows top down; textures keep them bottom up like every GPU image.
        stbi_set_flip_vertically_on_load_thread(1);
        int width = 0;
        int height = 0;
        int channels = 0;
        // The final 4 asks for RGBA whatever channels the file has, matching the Rgba8 format set
        // by the encoded constructor.
        stbi_uc* data = stbi_load_from_memory(
            encoded_->bytes.data(), static_cast<int>(encoded_->bytes.size()), &width, &height, &channels, 4);
        const std::size_t size = PixelBytes(width_, height_, format_);
        // The copy length comes from the stored size, so a decoded image of other dimensions is
        // not copied.
        if (data != nullptr && width == width_ && height == height_) {
            pixels_.assign(data, data + size);
        } else {
            pixels_.assign(size, 0);
        }
        stbi_image_free(data);
    }
    return pixels_;
}

void Texture2D::ReleaseDecodedPixels() const {
    if (encoded_) {
        // Swapping with an empty vector gives the memory back, where clear() would keep the
        // capacity. The empty vector also makes decoded() false again.
        std::vector<std::uint8_t>().swap(pixels_);
    }
}

std::span<std::uint8_t> Texture2D::mutablePixels() {
    // Edited pixels are the only copy of the picture from then on.
    pixels();
    encoded_.reset();
    return pixels_;
}

void Texture2D::SetPixels(std::vector<std::uint8_t> pixels) {
    if (pixels.size() != PixelBytes(width_, height_, format_)) {
        throw std::invalid_argument("texture pixels do not match its size and format");
    }
    pixels_ = std::move(pixels);
    // Without this, ReleaseDecodedPixels would discard the new pixels and the next pixels() would
    // bring back the old file's image.
    encoded_.reset();
    ++version_;
}

std::shared_ptr<Texture2D> LoadTexture2D(const std::filesystem::path& path, std::string* error) {
    const auto fail = [&](const char* reason) -> std::shared_ptr<Texture2D> {
        if (error != nullptr) {
            *error = path.string() + ": " + reason;
        }
        return nullptr;
    };
    EncodedImage image;
    const WholeFileRead read = ReadWholeFile(path, image.bytes);
    if (read != WholeFileRead::Done) {
        return fail(read == WholeFileRead::CannotOpen ? "can't fopen" : "can't read");
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    if (image.bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()) ||
        stbi_info_from_memory(image.bytes.data(), static_cast<int>(image.bytes.size()), &width, &height,
                              &channels) == 0) {
        return fail(stbi_failure_reason());
    }
    return std::make_shared<Texture2D>(width, height, std::move(image));
}

} // namespace Engine
