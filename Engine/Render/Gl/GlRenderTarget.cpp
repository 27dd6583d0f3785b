/*
 * Builds, rebuilds and copies off-screen framebuffers. Ensure compares the requested shape with
 * the one recorded at the last build and returns early when they agree, so it can be called every
 * frame; otherwise it drops the old objects, allocates new attachments and checks them for
 * completeness. Colour lives in either the texture or the renderbuffer, depending on the sample
 * count. BlitColorTo moves it between targets and leaves the framebuffer bindings changed.
 */
#include "Engine/Render/Gl/GlRenderTarget.h"

#include <stdexcept>
#include <string>

namespace Engine {

void GlRenderTarget::Release() {
    framebuffer_.Reset();
    colorTexture_.Reset();
    colorBuffer_.Reset();
    depthBuffer_.Reset();
    size_ = glm::ivec2(0);
    samples_ = 0;
}

void GlRenderTarget::Ensure(glm::ivec2 size, int samples, bool depth) {
    // A match returns before touching GL, so the framebuffer is left bound after a rebuild but not
    // after a match. Bind it explicitly before drawing.
    if (valid() && size == size_ && samples == samples_ && depth == depth_) {
        return;
    }
    // Must come before the new shape is recorded, since Release zeroes the size and sample count.
    Release();
    size_ = size;
    samples_ = samples;
    depth_ = depth;
    framebuffer_ = GlObject::Create(GlObjectKind::Framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.get());
    if (samples > 1) {
        colorBuffer_ = GlObject::Create(GlObjectKind::Renderbuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer_.get());
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_.get());
    } else {
        colorTexture_ = GlObject::Create(GlObjectKind::Texture);
        glBindTexture(GL_TEXTURE_2D, colorTexture_.get());
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // GL's default minifying filter expects mipmaps. With the single level allocated here the
        // texture would be incomplete and could not be sampled.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture_.get(), 0);
    }
    if (depth) {
        depthBuffer_ = GlObject::Create(GlObjectKind::Renderbuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_.get());
        if (samples > 1) {
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size.x, size.y);
        } else {
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
        }
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_.get());
    }
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        // Leaves the target invalid, so the next Ensure with the same shape tries again instead of
        // taking the early return.
        Release();
        throw std::runtime_error("render target " + std::to_string(size.x) + "x" + std::to_string(size.y) +
                                 " with " + std::to_string(samples) + " samples is not complete (status " +
                                 std::to_string(status) + ")");
    }
}

void GlRenderTarget::BlitColorTo(const GlRenderTarget& target) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_.get());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target.framebuffer());
    // Resolving samples needs equal sizes, where nearest copies pixels exactly; linear serves a
    // single-sample source being scaled.
    const GLenum filter = size_ == target.size() ? GL_NEAREST : GL_LINEAR;
    glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, target.size().x, target.size().y, GL_COLOR_BUFFER_BIT,
                      filter);
}

} // namespace Engine
