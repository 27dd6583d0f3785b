#pragma once

#include "Engine/Render/FramePixels.h"
#include "Engine/Render/OverlayBatch.h"
#include "Engine/Render/RenderList.h"
#include "Engine/Render/RenderSettings.h"

#include <cstdint>
#include <filesystem>
#include <glm/vec2.hpp>
#include <optional>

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
    glm::ivec2 sceneSize{0};    // the 3D pass's size: picture size x render scale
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
// The size a picture of `output` is drawn at for `window`: the output's, unless the window shows it
// smaller on both sides.
glm::ivec2 PictureSize(glm::ivec2 output, std::optional<glm::ivec2> window);

// Draws frames (a scene service the host adds). A frame is drawn into an offscreen picture of the
// current output resolution: the 3D pass of the main camera at picture size x render scale, scaled
// up to the picture, then the 2D overlay over the whole picture. The host then presents the picture
// scaled into its window. One frame, from the host:
//
//   renderer.SetWindowSize({windowWidth, windowHeight});              // once, and when it changes
//   renderer.RenderFrame(scene, {screen.width(), screen.height()});   // 3D + overlay
//   renderer.PresentTo({windowWidth, windowHeight});                  // letterboxed into the window
//   SDL_GL_SwapWindow(window);
//
// The picture has the output's size unless the window shows it smaller (a desktop window previewing a
// phone's screen): then it has the size it is shown at, since pixels drawn beyond those would only be
// averaged away by the present. Screen positions stay those of the output resolution either way.
//
// The GL back end (GlRenderer, library engine_render_gl) needs a current GL 3.3 core or GLES 3.0
// context; NullRenderer draws nothing and needs no GL, for headless runs.
class Renderer {
public:
    Renderer() = default;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    virtual ~Renderer() = default;

    // The window the frames are presented in, in pixels; none (the default) draws every picture at
    // the output's size.
    void SetWindowSize(std::optional<glm::ivec2> windowSize) { windowSize_ = windowSize; }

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

    // The last frame's pixels: RGBA8, picture size, bottom-left origin. Empty before the first frame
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
    // The last frame's picture in pixels: the output size, or the smaller size the window shows it at.
    glm::ivec2 pictureSize() const { return pictureSize_; }
    const FrameStats& lastFrameStats() const { return stats_; }

protected:
    virtual void DrawFrame(const RenderList& list, const RenderSettings& settings, glm::ivec2 outputSize,
                           FrameStats& stats) = 0;

private:
    OverlayBatch overlay_;
    RenderList frameList_; // the scene's list, rebuilt each frame in the same storage
    std::optional<glm::ivec2> windowSize_;
    glm::ivec2 outputSize_{0};
    glm::ivec2 pictureSize_{0};
    FrameStats stats_;
};

} // namespace Engine
