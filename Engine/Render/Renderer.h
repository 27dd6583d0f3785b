#pragma once

#include "Engine/Render/FramePixels.h"
#include "Engine/Render/OverlayBatch.h"
#include "Engine/Render/RenderList.h"
#include "Engine/Render/RenderSettings.h"

#include <cstdint>
#include <filesystem>
#include <glm/vec2.hpp>

namespace Engine {

class Scene;

// Counts of the last frame drawn, for tests and benchmarks.
struct FrameStats {
    std::int32_t opaqueDraws = 0;
    std::int32_t transparentDraws = 0;
    std::int32_t shadowCasterDraws = 0; // over all cascades
    std::int32_t shadowCascades = 0;
    std::int32_t overlayQuads = 0;
    std::int32_t drawCalls = 0; // 3D draw calls, shadow maps included
    glm::ivec2 sceneSize{0};    // the 3D pass's size: output size x render scale
    bool opaqueTextureCopied = false;
};

// Where a presented picture lands in the window, in window pixels from the bottom-left.
struct PresentRect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// The largest rectangle with the output's aspect ratio that fits the window, centred.
PresentRect FitOutputToWindow(glm::ivec2 output, glm::ivec2 window);

// Draws frames (a scene service the host adds). A frame is drawn into an offscreen picture of the
// current output resolution: the 3D pass of the main camera at output size x render scale, scaled
// up to the output, then the 2D overlay at output size. The host then presents the picture scaled
// into its window. One frame, from the host:
//
//   renderer.RenderFrame(scene, {screen.width(), screen.height()});   // 3D + overlay
//   renderer.PresentTo({windowWidth, windowHeight});                  // letterboxed into the window
//   SDL_GL_SwapWindow(window);
//
// The GL back end (GlRenderer, library engine_render_gl) needs a current GL 3.3 core or GLES 3.0
// context; NullRenderer draws nothing and needs no GL, for headless runs.
class Renderer {
public:
    Renderer() = default;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    virtual ~Renderer() = default;

    // The scene's frame: its RenderWorld's content seen by the main camera, with the settings of its
    // RenderPipeline's current asset (snapshot taken now), at `outputSize` pixels. Sets the world's
    // output size, so screen positions refer to this frame's pixels.
    void RenderFrame(Scene& scene, glm::ivec2 outputSize);
    // A frame from a hand-made list.
    void RenderFrame(const RenderList& list, const RenderSettings& settings, glm::ivec2 outputSize);

    // Shows the last frame in the window's default framebuffer, scaled to fit and centred, with
    // black bars where the aspect ratios differ.
    void PresentTo(glm::ivec2 windowSize) {
        PresentInto(FitOutputToWindow(outputSize_, windowSize), windowSize);
    }
    // The same into a rectangle of the host's choosing (window pixels from the bottom-left).
    virtual void PresentInto(const PresentRect& rect, glm::ivec2 windowSize) = 0;

    // The last frame's pixels: RGBA8, output size, bottom-left origin. Empty before the first frame
    // and from a renderer that draws nothing.
    virtual FramePixels ReadPixels() const = 0;
    // The last frame as a PNG; false when there is no frame or the file cannot be written.
    bool WriteScreenshotPng(const std::filesystem::path& path) const { return WritePng(ReadPixels(), path); }

    // False for a renderer that draws nothing (headless): what only feeds its pictures (the UI's
    // overlay, texture pixels) need not be made for it.
    virtual bool drawsPixels() const { return true; }

    // The 2D layer of the next frame (see OverlayBatch); emptied when a frame has been drawn.
    OverlayBatch& overlay() { return overlay_; }
    glm::ivec2 outputSize() const { return outputSize_; }
    const FrameStats& lastFrameStats() const { return stats_; }

protected:
    virtual void DrawFrame(const RenderList& list, const RenderSettings& settings, glm::ivec2 outputSize,
                           FrameStats& stats) = 0;

private:
    OverlayBatch overlay_;
    RenderList frameList_; // the scene's list, rebuilt each frame in the same storage
    glm::ivec2 outputSize_{0};
    FrameStats stats_;
};

} // namespace Engine
