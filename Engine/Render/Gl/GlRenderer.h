#pragma once

#include "Engine/Math/Bounds.h"
#include "Engine/Render/Gl/GlObject.h"
#include "Engine/Render/Gl/GlOverlayPass.h"
#include "Engine/Render/Gl/GlProgram.h"
#include "Engine/Render/Gl/GlProgramCache.h"
#include "Engine/Render/Gl/GlRenderTarget.h"
#include "Engine/Render/Gl/GlResourceCache.h"
#include "Engine/Render/Gl/GlShadowMap.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Render/ShadowCascades.h"

#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

namespace Engine {

// The OpenGL renderer: GL 3.3 core on the desktop, GLES 3.0 on phones, through libepoxy. Create it
// with the host's GL context current and keep that context current whenever it is used or destroyed.
//
// A frame: shadow maps of the main light (1 or 2 cascades), the opaque pass into a target of picture
// size x render scale (multisampled when the settings ask), the sky behind it (when the list has an
// environment), an optional copy of the opaque colour,
// transparent surfaces back to front, resolve and scale up into the output picture, the 2D overlay.
class GlRenderer final : public Renderer {
public:
    // Without a directory every program compiles at each start; with one, linked programs are kept
    // there as driver binaries for the next start (see GlProgramCache).
    explicit GlRenderer(const std::optional<std::filesystem::path>& programCacheDirectory = std::nullopt);
    ~GlRenderer() override;

    void PresentInto(const PresentRect& rect, glm::ivec2 windowSize) override;
    FramePixels ReadPixels() const override;

    // The copy of the opaque colour taken in the last frame whose settings asked for it (a GL
    // texture of the 3D pass's size); 0 when none was taken.
    GLuint opaqueTexture() const { return opaqueTextureTaken_ ? opaque_.colorTexture() : 0; }
    FramePixels ReadOpaqueTexture() const;
    GlslDialect dialect() const { return dialect_; }

protected:
    void DrawFrame(const RenderList& list, const RenderSettings& settings, glm::ivec2 outputSize,
                   FrameStats& stats) override;

private:
    struct Visible {
        const DrawItem* item; // in the frame's list, so its address keeps the list's order
        float depth;          // along the camera's forward, for sorting transparent surfaces
    };
    // What one instance brings to the GPU: see the per-instance inputs of the surface shader.
    struct Instance {
        glm::mat4 model;
        glm::vec4 color;
        glm::mat3 normal;
    };
    // A run of instances drawn with one call.
    struct Batch {
        const DrawItem* first;
        GLint start;
        GLsizei count;
    };

    void DrawShadows(const RenderList& list, const RenderSettings& settings, FrameStats& stats);
    // Draws the surfaces in their order, merging neighbours that can share a draw call.
    void DrawSurfaces(const std::vector<Visible>& surfaces, FrameStats& stats);
    void BindSurfaceFrame(const RenderList& list);
    // The sky where the opaque pass left the picture clear, with the surfaces' program and state.
    void DrawSky(const CameraView& camera);
    // Uploads the instances and points the bound vertex array's instance inputs at `start`.
    void UploadInstances(const std::vector<Instance>& instances);
    void BindInstances(GLint start);

    GlslDialect dialect_;
    GlProgramCache programCache_; // before the programs it links
    GlProgram surface_;
    GlProgram shadow_;
    GlOverlayPass overlayPass_;
    GlResourceCache cache_;
    GlShadowMap shadowMap_;
    GlObject whiteTexture_;
    GlObject instanceBuffer_;
    GlObject emptyVertexArray_; // the sky's when no surface was drawn before it
    GlRenderTarget output_;
    GlRenderTarget scene_;
    GlRenderTarget resolve_;
    GlRenderTarget opaque_;
    std::vector<ShadowCascade> cascades_;
    bool opaqueTextureTaken_ = false;
    // Each frame's working lists, kept so that a steady frame allocates nothing.
    std::vector<Visible> opaqueVisible_;
    std::vector<Visible> transparentVisible_;
    std::vector<std::pair<const DrawItem*, Bounds>> casters_;
    std::vector<Instance> instances_;
    std::vector<Batch> batches_;
};

} // namespace Engine
