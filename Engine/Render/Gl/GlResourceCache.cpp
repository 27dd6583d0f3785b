/*
 * Keeps GL copies of meshes and textures, keyed by the address of the CPU object. Since an address
 * can be reused, each entry also holds a weak reference to its source's lifetime: a different
 * owner rebuilds the GL objects, while a changed version under the same owner uploads the data
 * again. Sweep drops entries whose source is gone, and GlRenderer calls it at the start of a
 * frame. These calls need the GL context current.
 */
#include "Engine/Render/Gl/GlResourceCache.h"

#include "Engine/Render/MipChain.h"

#include <cstddef>

namespace Engine {

namespace {
bool Stale(const std::weak_ptr<const bool>& cached, const std::weak_ptr<const bool>& current) {
    // Neither owner ordering before the other means both share one control block. This works on
    // expired references too, so a new object at a dead one's address is recognised.
    return cached.owner_before(current) || current.owner_before(cached);
}
} // namespace

GLsizei GlResourceCache::BindMesh(const Mesh& mesh) {
    // A first request inserts an empty entry, which has no vertex array and so takes the rebuild
    // path.
    GpuMesh& gpu = meshes_[&mesh];
    const bool sameSource = gpu.vertexArray && !Stale(gpu.lifetime, mesh.lifetime());
    if (!sameSource) {
        gpu = GpuMesh{};
        gpu.vertexArray = GlObject::Create(GlObjectKind::VertexArray);
        gpu.vertexBuffer = GlObject::Create(GlObjectKind::Buffer);
        gpu.indexBuffer = GlObject::Create(GlObjectKind::Buffer);
        gpu.lifetime = mesh.lifetime();
        glBindVertexArray(gpu.vertexArray.get());
        // Must be bound before the attribute pointers are set, as each pointer captures the
        // current array buffer. The element buffer binding is stored in the vertex array itself.
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer.get());
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer.get());
        const auto stride = static_cast<GLsizei>(sizeof(Vertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(Vertex, uv)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(Vertex, color)));
    } else {
        glBindVertexArray(gpu.vertexArray.get());
    }
    if (!sameSource || gpu.version != mesh.version()) {
        // A mesh uploaded more than once is dynamic (ropes, trails, particles).
        const GLenum usage = sameSource ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
        // The array buffer binding is not part of the vertex array, so it is made again here; the
        // element buffer came back with the vertex array bound above.
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer.get());
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices().size() * sizeof(Vertex)),
                     mesh.vertices().data(), usage);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mesh.indices().size() * sizeof(std::uint32_t)),
                     mesh.indices().data(), usage);
        gpu.indexCount = static_cast<GLsizei>(mesh.indices().size());
        gpu.version = mesh.version();
    }
    return gpu.indexCount;
}

GLuint GlResourceCache::Texture(const Texture2D& texture, Levels levels) {
    GpuTexture& gpu = textures_[&texture];
    const bool sameSource = gpu.texture && !Stale(gpu.lifetime, texture.lifetime());
    if (!sameSource) {
        gpu = GpuTexture{};
        gpu.texture = GlObject::Create(GlObjectKind::Texture);
        gpu.lifetime = texture.lifetime();
    }
    // True on the first request for mipmaps. A smooth texture uploaded earlier without them is
    // then uploaded once more, and the entry keeps its levels even for callers that do not ask.
    const bool firstAsked = levels == Levels::Mipmapped && !gpu.levelsAsked;
    gpu.levelsAsked = gpu.levelsAsked || levels == Levels::Mipmapped;
    if (sameSource && gpu.version == texture.version() && !(firstAsked && texture.smooth())) {
        return gpu.texture.get();
    }
    const bool mipmapped = gpu.levelsAsked && texture.smooth();
    glBindTexture(GL_TEXTURE_2D, gpu.texture.get());
    // Single-channel rows need not be a multiple of four bytes: at width 5, the default alignment
    // would read 8 bytes per row and skew the image.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const bool rgba = texture.format() == TextureFormat::Rgba8;
    const GLint internalFormat = rgba ? GL_RGBA8 : GL_R8;
    const GLenum format = rgba ? GL_RGBA : GL_RED;
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, texture.width(), texture.height(), 0, format,
                 GL_UNSIGNED_BYTE, texture.pixels().data());
    GLint level = 0;
    if (mipmapped) {
        // The smaller levels come from the CPU, not glGenerateMipmap (see DownsampledLevels).
        for (const MipLevel& mip :
             DownsampledLevels(texture.pixels(), texture.width(), texture.height(), rgba ? 4 : 1)) {
            glTexImage2D(GL_TEXTURE_2D, ++level, internalFormat, mip.width, mip.height, 0, format,
                         GL_UNSIGNED_BYTE, mip.pixels.data());
        }
    }
    // Names the last level supplied. GL's default limit is far higher, and a mipmapped filter
    // would find the texture incomplete if it expected levels that were not uploaded.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, level);
    const GLint magnify = texture.smooth() ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmapped ? GL_LINEAR_MIPMAP_LINEAR : magnify);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magnify);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    gpu.version = texture.version();
    // The GL copy is the one drawn from; an image file's decoded pixels would only sit beside it.
    texture.ReleaseDecodedPixels();
    return gpu.texture.get();
}

void GlResourceCache::Sweep() {
    // An expired lifetime means the source object no longer exists, so its address in the key is
    // never dereferenced here.
    std::erase_if(meshes_, [](const auto& entry) { return entry.second.lifetime.expired(); });
    std::erase_if(textures_, [](const auto& entry) { return entry.second.lifetime.expired(); });
}

} // namespace Engine
