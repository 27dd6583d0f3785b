#pragma once

#include "Engine/Render/Gl/GlObject.h"
#include "Engine/Render/Gl/GlProgram.h"
#include "Engine/Render/Gl/GlResourceCache.h"
#include "Engine/Render/OverlayBatch.h"

#include <glm/vec2.hpp>

namespace Engine {

// Draws an OverlayBatch into the bound framebuffer: one vertex buffer for the whole batch, one draw
// per run of quads that share a texture, in submission order.
class GlOverlayPass {
public:
    explicit GlOverlayPass(GlslDialect dialect);

    void Draw(const OverlayBatch& batch, glm::ivec2 outputSize, GlResourceCache& cache);

private:
    GlProgram program_;
    GlObject vertexArray_;
    GlObject vertexBuffer_;
    GlObject smoothSampler_;
    GlObject crispSampler_;
};

} // namespace Engine
