/*
 * Loads component templates from the test fixtures folder and checks what becomes of their fields.
 * SetUp registers the render asset types with the scene's resources before a test loads anything.
 * One test instantiates a template and follows its renderers into the render list; the other
 * expects loading itself to fail.
 */
#include "Engine/Assets/ContentFileError.h"
#include "Engine/Assets/Resources.h"
#include "Engine/Assets/Template.h"
#include "Engine/Render/Components/ParticleSystem.h"
#include "Engine/Render/Components/RopeMesh.h"
#include "Engine/Render/Components/TrailRenderer.h"
#include "Engine/Render/RenderAssets.h"
#include "RenderTestScene.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

struct RenderContentFixture : ::testing::Test {
    Scene scene;
    Resources& resources = Resources::Install(scene, TARNWICK_SOURCE_DIR "/Tests/Engine/Render/Fixtures");

    void SetUp() override {
        RegisterRenderAssets(resources);
        RenderTest::AddCamera(scene, {0, 2, -10}, {0, 0, 0});
    }
};

TEST_F(RenderContentFixture, RenderersDisabledByTheirFieldsLoadAndStayUndrawn) {
    const auto renderers = resources.Load<Template>("Templates/DisabledRenderers");
    ASSERT_NE(renderers, nullptr);
    GameObject& object = scene.Instantiate(*renderers);
    // The four component types are checked through their common Behaviour base. A component
    // missing from the template gives a null pointer, caught before it is used.
    const Behaviour* disabled[] = {object.GetComponent<MeshRenderer>(), object.GetComponent<RopeMesh>(),
                                   object.GetComponent<ParticleSystem>(),
                                   object.GetComponent<TrailRenderer>()};
    for (const Behaviour* behaviour : disabled) {
        ASSERT_NE(behaviour, nullptr);
        EXPECT_FALSE(behaviour->enabled());
        EXPECT_FALSE(behaviour->isActiveAndEnabled());
    }
    scene.Frame(0.02);
    EXPECT_TRUE(RenderWorld::Of(scene).BuildRenderList({100, 100}).items.empty());

    // Enabling one of the four adds exactly one item, so the empty list before it came from the
    // disabled state and not from a scene that cannot draw.
    object.GetComponent<MeshRenderer>()->SetEnabled(true);
    EXPECT_EQ(RenderWorld::Of(scene).BuildRenderList({100, 100}).items.size(), 1u);
}

// The error carries the file, the JSON pointer to the field and the permitted range, so an author
// can find the value. 2147483647 is the largest 32-bit signed integer, so it fits the type and has
// to be stopped by the range check.
TEST_F(RenderContentFixture, RopeSegmentsOutOfBoundsAreAContentErrorNamingTheFile) {
    try {
        resources.Load<Template>("Templates/HugeRope");
        ADD_FAILURE() << "a rope of 2147483647 segments loaded";
    } catch (const ContentFileError& error) {
        const std::string what = error.what();
        EXPECT_EQ(error.file().filename(), "HugeRope.json") << what;
        EXPECT_EQ(error.path(), "/components/0/fields/segments") << what;
        EXPECT_NE(what.find("2147483647 is outside 1-512"), std::string::npos) << what;
    }
}

} // namespace
} // namespace Engine
