#pragma once

#include "Engine/Render/Gl/GlObject.h"

#include <glm/vec2.hpp>

namespace Engine {

// A framebuffer with an RGBA8 colour buffer and optionally a depth buffer. Single-sample targets
// keep colour in a texture (it can be read, sampled and scaled); multisampled ones in renderbuffers,
// resolved by blitting into a single-sample target of the same size.
class GlRenderTarget {
public:
    // Makes sure the target has this shape, recreating it when any part differs.
    void Ensure(glm::ivec2 size, int samples, bool depth);
    void Release();

    bool valid() const { return static_cast<bool>(framebuffer_); }
    GLuint framebuffer() const { return framebuffer_.get(); }
    GLuint colorTexture() const { return colorTexture_.get(); }
    glm::ivec2 size() const { return size_; }
    int samples() const { return samples_; }

    // Copies this target's colour into `target` (resolving samples), scaled with linear filtering
    // when the sizes differ. A multisampled source needs a target of its own size.
    void BlitColorTo(const GlRenderTarget& target) const;

private:
    GlObject framebuffer_;
    GlObject colorTexture_;
    GlObject colorBuffer_;
    GlObject depthBuffer_;
    glm::ivec2 size_{0};
    int samples_ = 0;
    bool depth_ = false;
};

} // namespace Engine
