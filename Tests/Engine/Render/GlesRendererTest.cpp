/*
 * Draws one shadowed scene through GlRenderer on an OpenGL ES 3.0 context and judges the result
 * from pixels read back. The context has to be current before the renderer is built, and the
 * pipeline, environment and overlay are set up before the single RenderFrame call. The checks then
 * compare points projected through the main camera, fixed pixels and the frame's counters.
 */
#include "Engine/Render/Components/Environment.h"
#include "Engine/Render/Gl/GlRenderer.h"
#include "Engine/Render/RenderPipeline.h"
#include "RenderTestScene.h"
#include "Tests/Support/OffscreenGlContext.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

// The phone's API: the same renderer on an OpenGL ES 3.0 context, shaders in GLSL ES 3.00, with
// every pass switched on (sky and fog, shadow cascades, multisampling, scaling, opaque copy, overlay).
TEST(GlesRendererTest, DrawsTheShadowSceneWithEveryPassOnOpenGlEs3) {
    TestSupport::OffscreenGlContext context(TestSupport::OffscreenGlContext::Api::Es30);
    ASSERT_TRUE(context.ok()) << context.error();
    GlRenderer renderer;
    EXPECT_EQ(renderer.dialect(), GlslDialect::Es300);

    Scene scene;
    auto asset = std::make_shared<RenderPipelineAsset>();
    asset->msaaSampleCount = 4;
    asset->shadowCascadeCount = 2;
    // Both sample points lie within two units of the origin and the camera about 11 units from it,
    // so 50 units of shadow distance covers them.
    asset->shadowDistance = 50.0f;
    asset->renderScale = 0.75f;
    asset->supportsCameraOpaqueTexture = true;
    scene.AddService(std::make_unique<RenderPipeline>(asset));
    RenderTest::ShadowScene shadowScene(scene);
    EnvironmentView look;
    look.surfaceDetail = 0.2f;
    Environment& environment = scene.CreateGameObject("Environment").AddComponent<Environment>();
    environment.SetView(look);
    environment.SetAmbientLight(Color(0.3f, 0.3f, 0.3f, 1.0f));
    // A single texel of full coverage makes the glyph quad solid, so pixel (2, 2) inside the 8 x 8
    // rectangle must come out as pure green.
    auto glyphs = std::make_shared<Texture2D>(1, 1, TextureFormat::Alpha8, std::vector<std::uint8_t>{255});
    renderer.overlay().AddRect({{0, 0}, {8, 8}}, Color(0, 1, 0, 1), glyphs);

    renderer.RenderFrame(scene, {256, 256});
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // The scene is drawn at 0.75 scale, 192 pixels for 256, yet the picture read back has the full
    // output size.
    const FramePixels frame = renderer.ReadPixels();
    ASSERT_EQ(frame.width, 256);
    Camera& camera = *Camera::main(scene);
    const auto at = [&](const glm::vec3& world) {
        const glm::vec3 screen = camera.WorldToScreenPoint(world);
        return RenderTest::Luma(frame.At(static_cast<int>(screen.x), static_cast<int>(screen.y)));
    };
    EXPECT_LT(at(shadowScene.shadowPoint), 0.5f * at(shadowScene.litPoint));
    EXPECT_EQ(frame.At(2, 2), Color(0, 1, 0, 1));
    EXPECT_GT(frame.At(128, 254).b, 0.5f) << "the sky fills the picture above the ground";
    EXPECT_EQ(renderer.lastFrameStats().shadowCascades, 2);
    EXPECT_TRUE(renderer.lastFrameStats().opaqueTextureCopied);
}

} // namespace
} // namespace Engine
