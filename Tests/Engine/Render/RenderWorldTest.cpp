/*
 * Checks how components in a scene turn into the render list a renderer draws. Tests change
 * materials, enabled states, environments or transforms, then call BuildRenderList and inspect its
 * items, light and environment. Some changes need a scene frame first, such as trail points and
 * following the camera, while others show in the next list directly. The fixture supplies a scene
 * with one main camera at (0, 2, -10).
 */
#include "Engine/Render/Components/Environment.h"
#include "Engine/Render/Components/StayWithCamera.h"
#include "Engine/Render/Components/TrailRenderer.h"
#include "Engine/Storage/Json.h"
#include "RenderTestScene.h"

#include <gtest/gtest.h>
#include <vector>

namespace Engine {
namespace {

struct WorldFixture : ::testing::Test {
    Scene scene;
    // Made from the scene, so it must stay declared after it; tests that move the camera go
    // through this reference.
    Camera& camera = RenderTest::AddCamera(scene, {0, 2, -10}, {0, 0, 0});
};

// Calling material() gives a renderer its own copy, while sharedMaterial() returns the common one.
// Reading through material() is enough to make the copy, so from the check on `b` onwards both
// renderers draw their own instances.
TEST_F(WorldFixture, MaterialInstanceIsPerRendererAndSharedMaterialIsShared) {
    auto shared = std::make_shared<Material>(Color(1, 0, 0, 1));
    MeshRenderer& a = RenderTest::AddShape(scene, PrimitiveType::Cube, {-1, 0, 0});
    MeshRenderer& b = RenderTest::AddShape(scene, PrimitiveType::Cube, {1, 0, 0});
    a.SetSharedMaterial(shared);
    b.SetSharedMaterial(shared);

    a.material().SetColor(Color(1, 0, 0, 0.25f)); // a fade on one renderer
    EXPECT_EQ(b.material().color(), Color(1, 0, 0, 1));
    EXPECT_EQ(shared->color(), Color(1, 0, 0, 1));
    EXPECT_EQ(&a.material(), &a.material()) << "the instance is made once";

    b.sharedMaterial().SetColor(Color(0, 1, 0, 1));
    EXPECT_EQ(a.sharedMaterial().color(), Color(0, 1, 0, 1))
        << "editing the shared material reaches every user";
    // The instance was copied before the shared material turned green, so it keeps its faded red:
    // later edits to the shared material do not reach existing instances.
    EXPECT_EQ(a.material().color(), Color(1, 0, 0, 0.25f));

    const RenderList list = RenderWorld::Of(scene).BuildRenderList({100, 100});
    ASSERT_EQ(list.items.size(), 2u);
    EXPECT_EQ(list.items[0].material, &a.material());
    EXPECT_EQ(list.items[1].material, &b.material());
}

// Dropping the instance switches drawing back to the shared material but keeps the memory, so a
// repeated fade needs no new allocation. The next material() call copies the shared state again. A
// pointer kept from before the drop therefore sees the new contents, here opaque green in place of
// the transparent red.
TEST_F(WorldFixture, ADroppedInstanceDrawsTheSharedMaterialAndComesBackAsAFreshCopy) {
    MeshRenderer& shape = RenderTest::AddShape(scene, PrimitiveType::Cube, {0, 0, 0});
    shape.sharedMaterial().SetColor(Color(1, 0, 0, 1));
    shape.material().SetColor(Color(1, 0, 0, 0.25f));
    shape.material().SetTransparent(true);
    Material* const instance = &shape.material();

    shape.DropMaterialInstance();
    EXPECT_FALSE(shape.hasMaterialInstance());
    EXPECT_EQ(&shape.drawnMaterial(), &shape.sharedMaterial());

    shape.sharedMaterial().SetColor(Color(0, 1, 0, 1));
    Material& again = shape.material();
    EXPECT_EQ(&again, instance) << "the storage is reused";
    EXPECT_EQ(again.color(), Color(0, 1, 0, 1)) << "copied from the shared material as it is now";
    EXPECT_FALSE(again.transparent()) << "nothing of the earlier fade is left";
    EXPECT_EQ(&shape.drawnMaterial(), &again);
}

TEST_F(WorldFixture, DisabledOrInactiveOrDestroyedRenderersAreNotDrawn) {
    MeshRenderer& hidden = RenderTest::AddShape(scene, PrimitiveType::Sphere, {0, 0, 0});
    MeshRenderer& inactive = RenderTest::AddShape(scene, PrimitiveType::Sphere, {0, 0, 0});
    MeshRenderer& destroyed = RenderTest::AddShape(scene, PrimitiveType::Sphere, {0, 0, 0});
    RenderTest::AddShape(scene, PrimitiveType::Sphere, {0, 0, 0});
    hidden.SetEnabled(false);
    inactive.gameObject().SetActive(false);
    scene.Destroy(destroyed.gameObject());
    // A frame runs after Destroy so that the removal has been carried out before the list is
    // counted.
    scene.Frame(0.02);
    EXPECT_EQ(RenderWorld::Of(scene).BuildRenderList({100, 100}).items.size(), 1u);
    hidden.SetEnabled(true);
    // Enabling takes effect without another frame: the untouched sphere and the returned one make
    // 2.
    EXPECT_EQ(RenderWorld::Of(scene).BuildRenderList({100, 100}).items.size(), 2u);
}

// After the first loop 1, 4 and 7 remain. Enabling 2 puts it at the end, not back in its old
// place, and destroying 4 leaves 1, 7, 2. Draw order is thus the order of joining the list, and
// closing holes must not disturb it.
TEST_F(WorldFixture, DrawingOrderSurvivesRemovalsAndAReturnGoesLast) {
    // Enough leave at once that the world closes its holes between frames.
    std::vector<MeshRenderer*> shapes;
    for (int i = 0; i < 8; ++i) {
        shapes.push_back(&RenderTest::AddShape(scene, PrimitiveType::Cube, {static_cast<float>(i), 0, 0}));
    }
    for (int i : {0, 2, 3, 5, 6}) {
        shapes[static_cast<std::size_t>(i)]->SetEnabled(false);
    }
    shapes[2]->SetEnabled(true);
    shapes[2]->SetEnabled(true); // listed once however often it is enabled
    scene.DestroyImmediate(shapes[4]->gameObject());
    EXPECT_EQ(RenderWorld::Of(scene).drawableCount(), 3u);
    for (MeshRenderer* shape : {shapes[1], shapes[7], shapes[2]}) {
        shape->material(); // its own instance, so each item names its renderer
    }
    const RenderList list = RenderWorld::Of(scene).BuildRenderList({100, 100});
    ASSERT_EQ(list.items.size(), 3u);
    EXPECT_EQ(list.items[0].material, &shapes[1]->material());
    EXPECT_EQ(list.items[1].material, &shapes[7]->material());
    EXPECT_EQ(list.items[2].material, &shapes[2]->material());
}

// A built-in name yields the same mesh object the world hands out for that type, so equal shapes
// share one mesh. Other names give null, and for a model file that cannot be loaded the world's
// last error names it.
TEST_F(WorldFixture, MeshFilterResolvesBuiltinNamesAndReportsUnknownOnes) {
    GameObject& object = scene.CreateGameObject("Named");
    MeshFilter& filter = object.AddComponent<MeshFilter>();
    filter.SetMeshName("Capsule");
    ASSERT_NE(filter.sharedMesh(), nullptr);
    EXPECT_EQ(filter.sharedMesh(), RenderWorld::Of(scene).BuiltinMesh(PrimitiveType::Capsule));
    filter.SetMeshName("Teapot");
    EXPECT_EQ(filter.sharedMesh(), nullptr);
    filter.SetMeshName("Models/missing.glb");
    EXPECT_EQ(filter.sharedMesh(), nullptr);
    EXPECT_NE(RenderWorld::Of(scene).lastError().find("missing.glb"), std::string::npos);
}

// The last frame is at z = 15 and 0.5 s covers four steps of 0.125 s, so the points run from z =
// 11 to 15 with the oldest first. Each point becomes two vertices across the trail, 10 in total.
// The times are exact in binary, so the point exactly 0.5 s old stays reliably within the limit.
TEST_F(WorldFixture, TrailKeepsPointsForItsTimeAndClearStartsAfresh) {
    GameObject& mover = scene.CreateGameObject("Mover");
    TrailRenderer& trail = mover.AddComponent<TrailRenderer>();
    trail.SetTime(0.5f);
    trail.SetMinVertexDistance(0.1f);
    for (int frame = 0; frame < 16; ++frame) { // 2 s at 0.125 s, moving 1 unit a frame
        mover.transform().SetPosition({0, 0, static_cast<float>(frame)});
        scene.Frame(0.125);
    }
    // Points at most 0.5 s old: this frame's and the four before it.
    ASSERT_EQ(trail.points().size(), 5u);
    EXPECT_EQ(trail.points().front().position.z, 11.0f);
    const RenderList list = RenderWorld::Of(scene).BuildRenderList({100, 100});
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_EQ(list.items[0].mesh->vertices().size(), 10u);
    trail.Clear();
    EXPECT_TRUE(trail.points().empty());
    EXPECT_TRUE(RenderWorld::Of(scene).BuildRenderList({100, 100}).items.empty());
}

// These JSON names are what content files use, so renaming a field breaks them. Colours are stored
// as x, y, z, w for red, green, blue and alpha, which is why w = 0.5 reads back as an alpha of
// 0.5.
TEST_F(WorldFixture, ComponentsReadTheirContentFieldsByTheirUsualNames) {
    Light& light = scene.CreateGameObject("Sun").AddComponent<Light>();
    ASSERT_TRUE(FromJson(R"({"enabled": false, "color": {"x": 1, "y": 0.5, "z": 0.25, "w": 1}, "intensity": 2,
                             "shadows": false})",
                         light));
    EXPECT_FALSE(light.enabled());
    EXPECT_EQ(light.color(), Color(1, 0.5f, 0.25f, 1));
    EXPECT_EQ(light.intensity(), 2.0f);
    EXPECT_FALSE(light.shadows());

    ASSERT_TRUE(FromJson(R"({"fieldOfView": 40, "nearClipPlane": 0.1, "farClipPlane": 500})", camera));
    EXPECT_EQ(camera.fieldOfView(), 40.0f);
    EXPECT_EQ(camera.farClipPlane(), 500.0f);

    MeshRenderer& renderer = RenderTest::AddShape(scene, PrimitiveType::Cube, {0, 0, 0});
    ASSERT_TRUE(FromJson(R"({"castShadows": false, "material": {"color": {"x": 0, "y": 1, "z": 0, "w": 0.5},
                             "transparent": true}})",
                         renderer));
    EXPECT_FALSE(renderer.castShadows());
    EXPECT_TRUE(renderer.sharedMaterial().transparent());
    EXPECT_EQ(renderer.sharedMaterial().color().a, 0.5f);

    // Writing includes fields that the JSON read above did not mention, such as enabled and
    // receiveShadows.
    const nlohmann::ordered_json written = ToJsonValue(renderer);
    EXPECT_TRUE(written.contains("enabled"));
    EXPECT_TRUE(written.contains("receiveShadows"));
    EXPECT_EQ(written["material"]["transparent"], true);
}

// The environment enabled last supplies the frame's look and can override the main light's colour
// and intensity. Deactivating its object brings back the earlier one, which was still enabled,
// with its own zenith and ambient light.
TEST_F(WorldFixture, TheLatestEnabledEnvironmentThemesTheFrameAndHandsBackWhenItGoes) {
    RenderTest::AddLight(scene, {0, -1, 0}).SetColor(Color(1, 1, 1, 1));
    const RenderList bare = RenderWorld::Of(scene).BuildRenderList({100, 100});
    EXPECT_FALSE(bare.environment) << "no environment: plain background, no fog";

    Environment& scenery = scene.CreateGameObject("Default").AddComponent<Environment>();
    ASSERT_TRUE(FromJson(R"({"skyZenith": {"x": 0, "y": 0, "z": 1, "w": 1}, "fogEnd": 300,
                             "ambientLight": {"x": 0.1, "y": 0.2, "z": 0.3, "w": 1}})",
                         scenery));
    GameObject& levelObject = scene.CreateGameObject("Snow");
    Environment& level = levelObject.AddComponent<Environment>();
    ASSERT_TRUE(FromJson(R"({"fogEnd": 150, "lightColor": {"x": 1, "y": 0.8, "z": 0.6, "w": 1},
                             "lightIntensity": 0.9})",
                         level));

    const RenderList themed = RenderWorld::Of(scene).BuildRenderList({100, 100});
    ASSERT_TRUE(themed.environment);
    EXPECT_EQ(themed.environment->fogEnd, 150.0f) << "the level's environment came last";
    ASSERT_TRUE(themed.mainLight);
    // The scene's light is white; the level's lightColor replaces it in the list, without touching
    // the Light component, as the white after the handover shows.
    EXPECT_EQ(themed.mainLight->color, Color(1, 0.8f, 0.6f, 1));
    EXPECT_EQ(themed.mainLight->intensity, 0.9f);

    levelObject.SetActive(false);
    const RenderList handedBack = RenderWorld::Of(scene).BuildRenderList({100, 100});
    ASSERT_TRUE(handedBack.environment);
    EXPECT_EQ(handedBack.environment->zenith, Color(0, 0, 1, 1));
    EXPECT_EQ(handedBack.ambientLight, Color(0.1f, 0.2f, 0.3f, 1));
    EXPECT_EQ(handedBack.mainLight->color, Color(1, 1, 1, 1)) << "intensity 0 keeps the light's own colour";
}

// The offset is added along the world's axes and not turned with the camera, which looks slightly
// downwards here: (0, 2, -10) + (0, 10, 20) = (0, 12, 10). After the camera moves, one frame is
// enough to catch up.
TEST_F(WorldFixture, StayWithCameraFollowsTheMainCameraByItsOffset) {
    GameObject& weather = scene.CreateGameObject("Snowfall");
    weather.AddComponent<StayWithCamera>().SetOffset({0, 10, 20});
    scene.Frame(1.0 / 60.0);
    EXPECT_EQ(weather.transform().position(), glm::vec3(0, 12, 10));
    camera.transform().SetPosition({5, 2, 100});
    scene.Frame(1.0 / 60.0);
    EXPECT_EQ(weather.transform().position(), glm::vec3(5, 12, 120));
}

} // namespace
} // namespace Engine
