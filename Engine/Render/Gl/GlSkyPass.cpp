/*
 * Paints the sky as one triangle without vertex attributes, from a program whose fragment source
 * gets the shared SkyColor function put in front of it. Draw belongs after the opaque surfaces,
 * because their depth decides which pixels the sky keeps.
 */
#include "Engine/Render/Gl/GlSkyPass.h"

#include "Engine/Render/Gl/GlSkyShaderSources.h"

#include <string>

namespace Engine {

namespace {
std::string WithSkyColor(std::string_view body) {
    return std::string(GlSkyShaderSources::kSkyColor) + std::string(body);
}
} // namespace

GlSkyPass::GlSkyPass(GlslDialect dialect, const GlProgramCache* programCache)
    : program_(dialect, GlSkyShaderSources::kSkyVertex, WithSkyColor(GlSkyShaderSources::kSkyFragment),
               programCache),
      vertexArray_(GlObject::Create(GlObjectKind::VertexArray)) {}

void GlSkyPass::SetSkyColors(GlProgram& program, const EnvironmentView& environment) {
    program.Set("uSkyZenith", glm::vec3(environment.zenith));
    program.Set("uSkyHorizon", glm::vec3(environment.horizon));
    program.Set("uSkyGround", glm::vec3(environment.ground));
}

void GlSkyPass::Draw(const CameraView& camera, const EnvironmentView& environment) {
    program_.Use();
    program_.Set("uInverseViewProjection", glm::inverse(camera.viewProjectionMatrix()));
    SetSkyColors(program_, environment);
    glEnable(GL_DEPTH_TEST);
    // Cleared depth is 1 by default, equal to the far plane's, so GL_LESS would reject the
    // triangle there.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(vertexArray_.get());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // With depth writes left off, even a later glClear would not touch the depth buffer.
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

} // namespace Engine
