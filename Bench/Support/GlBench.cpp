/*
 * Keeps one shared GL context for render benchmarks and times single frames to their completion.
 */
#include "Bench/Support/GlBench.h"

#include "Tests/Support/OffscreenGlContext.h"

#include <chrono>
#include <stdexcept>

namespace TestSupport {

void UseOffscreenGlContext() {
    static const OffscreenGlContext context;
    if (!context.ok()) {
        throw std::runtime_error(context.error());
    }
}

double TimeGlFrameMs(Engine::GlRenderer& renderer, const Engine::RenderList& list,
                     const Engine::RenderSettings& settings, glm::ivec2 outputSize) {
    const auto start = std::chrono::steady_clock::now();
    renderer.RenderFrame(list, settings, outputSize);
    // GL calls may return before the GPU has run them; without this wait the clock would measure
    // little more than command submission.
    glFinish();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

} // namespace TestSupport
