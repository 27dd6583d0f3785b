/*
 * Runs the steps common to every back end: it gathers the scene's settings and render list, works
 * out the picture size, and hands both to the virtual DrawFrame. The scene overload ends in the
 * list overload, so sizes, statistics and overlay are handled in one place.
 */
#include "Engine/Render/Renderer.h"

#include "Engine/Core/Scene.h"
#include "Engine/Render/RenderPipeline.h"
#include "Engine/Render/RenderWorld.h"

#include <algorithm>
#include <cmath>

namespace Engine {

PresentRect FitOutputToWindow(glm::ivec2 output, glm::ivec2 window) {
    if (output.x <= 0 || output.y <= 0 || window.x <= 0 || window.y <= 0) {
        return {};
    }
    // The tighter side decides: 1080 x 2400 in a 540 x 1000 window scales by 1000 / 2400, giving
    // 450 x 1000 at x = 45, y = 0.
    const double scale =
        std::min(static_cast<double>(window.x) / output.x, static_cast<double>(window.y) / output.y);
    PresentRect rect;
    // A very thin output could round to zero pixels, so each side keeps at least one.
    rect.width = std::clamp(static_cast<std::int32_t>(std::lround(output.x * scale)), 1, window.x);
    rect.height = std::clamp(static_cast<std::int32_t>(std::lround(output.y * scale)), 1, window.y);
    rect.x = (window.x - rect.width) / 2;
    rect.y = (window.y - rect.height) / 2;
    return rect;
}

glm::ivec2 PictureSize(glm::ivec2 output, std::optional<glm::ivec2> window) {
    if (!window) {
        return output;
    }
    const PresentRect shown = FitOutputToWindow(output, *window);
    if (shown.width <= 0 || shown.height <= 0 || shown.width >= output.x || shown.height >= output.y) {
        return output;
    }
    return {shown.width, shown.height};
}

void Renderer::RenderFrame(Scene& scene, glm::ivec2 outputSize) {
    outputSize = glm::max(outputSize, glm::ivec2(1));
    RenderPipeline* pipeline = scene.FindService<RenderPipeline>();
    if (pipeline == nullptr) {
        pipeline = &scene.AddService(std::make_unique<RenderPipeline>());
    }
    const RenderSettings settings = pipeline->BeginFrame();
    RenderWorld& world = RenderWorld::Of(scene);
    // Set before the list is built, because drawables receive the world while collecting and may
    // ask it for the output size.
    world.SetOutputSize(outputSize);
    world.BuildRenderList(outputSize, frameList_);
    RenderFrame(frameList_, settings, outputSize);
}

void Renderer::RenderFrame(const RenderList& list, const RenderSettings& settings, glm::ivec2 outputSize) {
    outputSize_ = glm::max(outputSize, glm::ivec2(1));
    pictureSize_ = PictureSize(outputSize_, windowSize_);
    stats_ = FrameStats{};
    DrawFrame(list, settings, outputSize_, stats_);
    // Cleared only after drawing, so this frame's quads are not repeated in the next.
    overlay_.Clear();
}

} // namespace Engine
