#include "Engine/Render/Gl/GlShadowMap.h"

#include <stdexcept>

namespace Engine {

void GlShadowMap::Ensure(int resolution, int layers) {
    if (texture_ && resolution == resolution_ && layers == layers_) {
        return;
    }
    framebuffers_.clear();
    texture_ = GlObject::Create(GlObjectKind::Texture);
    resolution_ = resolution;
    layers_ = layers;
    glBindTexture(GL_TEXTURE_2D_ARRAY, texture_.get());
    // 16-bit depth: a cascade spans at most a few hundred metres, so a step is a few millimetres,
    // well under both the polygon offset and what one shadow texel covers (centimetres), and the
    // pictures are the same as with 24 bits. Half the memory of the largest texture in the game
    // (a 2048 map: 8 MiB, not 16), and half the bytes to clear each frame.
    glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_DEPTH_COMPONENT16, resolution, resolution, layers, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    for (int layer = 0; layer < layers; ++layer) {
        GlObject framebuffer = GlObject::Create(GlObjectKind::Framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.get());
        glFramebufferTextureLayer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, texture_.get(), 0, layer);
        // Depth only: no colour is written or read.
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            throw std::runtime_error("shadow map framebuffer is not complete");
        }
        framebuffers_.push_back(std::move(framebuffer));
    }
}

void GlShadowMap::BeginLayer(int layer) const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffers_.at(static_cast<std::size_t>(layer)).get());
    glViewport(0, 0, resolution_, resolution_);
    glClear(GL_DEPTH_BUFFER_BIT);
}

} // namespace Engine
