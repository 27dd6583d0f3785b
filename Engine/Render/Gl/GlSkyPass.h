#pragma once

#include "Engine/Render/CameraView.h"
#include "Engine/Render/EnvironmentView.h"
#include "Engine/Render/Gl/GlObject.h"
#include "Engine/Render/Gl/GlProgram.h"

namespace Engine {

// Paints the environment's sky as the camera sees it where the opaque pass left the far plane: one
// full-screen triangle at the far plane, depth-tested against what is drawn and writing no depth, so
// only uncovered pixels are shaded and transparent surfaces still blend over it.
class GlSkyPass {
public:
    explicit GlSkyPass(GlslDialect dialect, const GlProgramCache* programCache = nullptr);

    void Draw(const CameraView& camera, const EnvironmentView& environment);

    // Hands the sky colours to another program that includes the shared SkyColor function.
    static void SetSkyColors(GlProgram& program, const EnvironmentView& environment);

private:
    GlProgram program_;
    GlObject vertexArray_;
};

} // namespace Engine
