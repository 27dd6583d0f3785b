#pragma once

#include "Engine/Render/Gl/GlObject.h"
#include "Engine/Render/Mesh.h"
#include "Engine/Render/Texture2D.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace Engine {

// GPU copies of CPU meshes and textures, made on first use and refreshed when the source's version
// changes. An entry whose source has been destroyed is freed by `Sweep` (once per frame); the
// lifetime token tells a destroyed source from a new one that reuses its address.
class GlResourceCache {
public:
    struct GpuMesh {
        GlObject vertexArray;
        GlObject vertexBuffer;
        GlObject indexBuffer;
        GLsizei indexCount = 0;
        std::uint64_t version = 0;
        std::weak_ptr<const bool> lifetime;
    };
    struct GpuTexture {
        GlObject texture;
        std::uint64_t version = 0;
        std::weak_ptr<const bool> lifetime;
        bool levelsAsked = false; // once a draw asked for smaller levels, later uploads keep them
    };

    // Whether a draw samples the texture minified through its smaller levels (surfaces in the 3D
    // pass) or only through its full-size image (the 2D overlay, whose samplers filter one level).
    enum class Levels { FullSizeOnly, Mipmapped };

    // Binds the mesh's vertex array (uploading first if needed) and returns its index count.
    GLsizei BindMesh(const Mesh& mesh);
    // The texture's GL name, uploaded first if needed. The smaller levels are made the first time a
    // draw needs them, and only for a smooth texture (a crisp one minifies from its full size): an
    // image only the overlay shows never pays for them, in time or memory. A texture read from an
    // image file lets go of its decoded pixels once uploaded (see Texture2D::ReleaseDecodedPixels).
    GLuint Texture(const Texture2D& texture, Levels levels = Levels::Mipmapped);
    void Sweep();

    std::size_t meshCount() const { return meshes_.size(); }
    std::size_t textureCount() const { return textures_.size(); }

private:
    std::unordered_map<const Mesh*, GpuMesh> meshes_;
    std::unordered_map<const Texture2D*, GpuTexture> textures_;
};

} // namespace Engine
