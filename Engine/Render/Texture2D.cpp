#include "Engine/Render/Texture2D.h"

#include <stb_image.h>
#include <stdexcept>

namespace Engine {

namespace {
std::size_t BytesPerPixel(TextureFormat format) {
    return format == TextureFormat::Rgba8 ? 4 : 1;
}
} // namespace

Texture2D::Texture2D(std::int32_t width, std::int32_t height, TextureFormat format,
                     std::vector<std::uint8_t> pixels)
    : width_(width), height_(height), format_(format), pixels_(std::move(pixels)) {
    if (width <= 0 || height <= 0 ||
        pixels_.size() !=
            static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * BytesPerPixel(format)) {
        throw std::invalid_argument("texture pixels do not match its size and format");
    }
}

void Texture2D::SetPixels(std::vector<std::uint8_t> pixels) {
    if (pixels.size() != pixels_.size()) {
        throw std::invalid_argument("texture pixels do not match its size and format");
    }
    pixels_ = std::move(pixels);
    ++version_;
}

std::shared_ptr<Texture2D> LoadTexture2D(const std::filesystem::path& path, std::string* error) {
    // Files store rows top down; textures keep them bottom up like every GPU image.
    stbi_set_flip_vertically_on_load_thread(1);
    int width = 0;
    int height = 0;
    int channels = 0;
    stbi_uc* data = stbi_load(path.string().c_str(), &width, &height, &channels, 4);
    if (data == nullptr) {
        if (error != nullptr) {
            *error = path.string() + ": " + stbi_failure_reason();
        }
        return nullptr;
    }
    std::vector<std::uint8_t> pixels(data, data + static_cast<std::size_t>(width) *
                                                      static_cast<std::size_t>(height) * 4);
    stbi_image_free(data);
    return std::make_shared<Texture2D>(width, height, TextureFormat::Rgba8, std::move(pixels));
}

} // namespace Engine
