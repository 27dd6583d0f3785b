#pragma once

#include "Engine/Render/CameraView.h"
#include "Engine/Render/EnvironmentView.h"
#include "Engine/Render/Gl/GlObject.h"
#include "Engine/Render/Gl/GlProgram.h"

namespace Engine {

// Fills the bound framebuffer with the environment's sky as the camera sees it, before any
// geometry: one full-screen triangle, no depth test or write, so everything drawn later covers it.
class GlSkyPass {
public:
    explicit GlSkyPass(GlslDialect dialect);

    void Draw(const CameraView& camera, const EnvironmentView& environment);

    // Hands the sky colours to another program that includes the shared SkyColor function.
    static void SetSkyColors(GlProgram& program, const EnvironmentView& environment);

private:
    GlProgram program_;
    GlObject vertexArray_;
};

} // namespace Engine
