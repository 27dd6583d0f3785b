// Textures from content files (PNG; the loader takes what the image library reads).
#include "Engine/Render/Texture2D.h"
#include "Tests/Fuzz/FuzzInput.h"

#include <stdexcept>

namespace FuzzTargets {

int PngTexture(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = WriteInputFile(data, size, "texture.png");
    std::string error;
    const std::shared_ptr<Engine::Texture2D> texture = Engine::LoadTexture2D(file, &error);
    if (!texture) {
        RequireNamesFile(error, file);
    }
    return 0;
}

} // namespace FuzzTargets
