/*
 * Fills in frame statistics without drawing, rounding the scaled scene size to the nearest pixel
 * and keeping each side at least 1: 5 at scale 0.5 gives 3.
 */
#include "Engine/Render/NullRenderer.h"

namespace Engine {

void NullRenderer::DrawFrame(const RenderList&, const RenderSettings& settings, glm::ivec2 outputSize,
                             FrameStats& stats) {
    stats.sceneSize =
        glm::max(glm::ivec2(glm::vec2(outputSize) * settings.renderScale + 0.5f), glm::ivec2(1));
    stats.overlayQuads = static_cast<std::int32_t>(overlay().quads().size());
}

} // namespace Engine
