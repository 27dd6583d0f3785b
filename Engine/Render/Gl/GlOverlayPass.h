#pragma once

#include "Engine/Render/Gl/GlObject.h"
#include "Engine/Render/Gl/GlProgram.h"
#include "Engine/Render/Gl/GlResourceCache.h"
#include "Engine/Render/OverlayBatch.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace Engine {

// One corner of an overlay quad as the overlay program reads it.
struct OverlayVertex {
    glm::vec2 position;
    glm::vec2 uv;
    glm::vec4 color;
};

// Draws an OverlayBatch into the bound framebuffer: one vertex buffer for the whole batch, one draw
// per run of quads that share a texture, in submission order.
class GlOverlayPass {
public:
    explicit GlOverlayPass(GlslDialect dialect, const GlProgramCache* programCache = nullptr);

    // Quads are placed in output pixels; the bound framebuffer's picture of `pictureSize` pixels spans
    // the whole output (smaller than it where the picture is drawn at the size a window shows it).
    void Draw(const OverlayBatch& batch, glm::ivec2 outputSize, glm::ivec2 pictureSize,
              GlResourceCache& cache);

    // Scales a whole colour texture, filtered linearly and unblended, into the rectangle at `origin`
    // of `size` pixels of the bound draw framebuffer. What glBlitFramebuffer would do, through this
    // pass's program: a software GL compiles a blit shader of its own for every scaled blit, which
    // costs a windowed start more than the rest of its first frame.
    void CopyTexture(GLuint texture, glm::ivec2 origin, glm::ivec2 size);

private:
    GlProgram program_;
    GlObject vertexArray_;
    GlObject vertexBuffer_;
    // One quad over the unit square, placed by the viewport: CopyTexture uploads nothing.
    GlObject unitQuadArray_;
    GlObject unitQuadBuffer_;
    GlObject smoothSampler_;
    GlObject crispSampler_;
    // What untextured quads sample (and ignore) until a texture is bound: a software GL builds pixel
    // code per texture and sampler state, and a white RGBA texture through the smooth sampler shares
    // that of the textured quads instead of taking whatever the 3D pass left bound.
    GlObject whiteTexture_;
    // Each draw's working lists, kept so that a steady frame allocates nothing.
    std::vector<GLuint> textures_;
    std::vector<OverlayVertex> vertices_;
};

} // namespace Engine
