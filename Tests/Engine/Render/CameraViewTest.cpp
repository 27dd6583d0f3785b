/*
 * Checks that screen pixels and world positions map onto each other consistently, first on a bare
 * CameraView and then through a Camera in a Scene. A bare view is handed the screen size with each
 * call, while the component takes it from the scene's RenderWorld. Screen coordinates start at the
 * bottom left, with y growing upwards.
 */
#include "Engine/Render/CameraView.h"

#include "RenderTestScene.h"
#include "Tests/Support/ExpectNear.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace Engine {
namespace {

using TestSupport::ExpectNear;

CameraView TiltedView() {
    CameraView view;
    view.position = glm::vec3(2.0f, 3.0f, -4.0f);
    // The right-hand factor applies first: a 20 degree pitch, then a 30 degree yaw. Turning about
    // two axes exposes a swapped axis or order that an unturned camera would hide.
    view.rotation = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0)) *
                    glm::angleAxis(glm::radians(20.0f), glm::vec3(1, 0, 0));
    view.fieldOfView = 50.0f;
    // This must match the 1080 x 2400 size the tests pass in, because the view does not derive its
    // aspect from that size.
    view.aspect = 1080.0f / 2400.0f;
    return view;
}

TEST(CameraViewTest, CentreRayRunsAlongForwardFromTheNearPlane) {
    const CameraView view = TiltedView();
    const glm::vec2 size(1080, 2400);
    const Ray ray = view.ScreenPointToRay(size * 0.5f, size);
    ExpectNear(ray.direction, view.forward(), 1e-5f);
    ExpectNear(ray.origin, view.position + view.forward() * view.nearClipPlane, 1e-4f);
}

TEST(CameraViewTest, ScreenEdgesAreHalfTheFieldOfViewOffForward) {
    const CameraView view = TiltedView();
    const glm::vec2 size(1080, 2400);
    // x = 540 is the horizontal centre, so the ray leaves forward only vertically, by half of the
    // 50 degree field of view.
    const Ray top = view.ScreenPointToRay({540, 2400}, size);
    EXPECT_NEAR(glm::degrees(std::acos(glm::dot(top.direction, view.forward()))), 25.0f, 1e-3f);
    EXPECT_GT(glm::dot(top.direction, view.up()), 0.0f);
    // x grows to the right of the screen, which is the camera's right (+x of an unturned camera).
    const Ray right = view.ScreenPointToRay({1080, 1200}, size);
    EXPECT_GT(glm::dot(right.direction, view.right()), 0.0f);
}

TEST(CameraViewTest, WorldToScreenPointInvertsScreenPointToRay) {
    const CameraView view = TiltedView();
    const glm::vec2 size(1080, 2400);
    for (const glm::vec2 point :
         {glm::vec2(0.5f, 0.5f), glm::vec2(1000.25f, 37.0f), glm::vec2(540, 2399.5f)}) {
        const Ray ray = view.ScreenPointToRay(point, size);
        const glm::vec3 world = ray.GetPoint(42.0f);
        const glm::vec3 screen = view.WorldToScreenPoint(world, size);
        EXPECT_NEAR(screen.x, point.x, 2e-3f);
        EXPECT_NEAR(screen.y, point.y, 2e-3f);
        // z is the depth along forward, not the distance along the ray, so for these off-centre
        // points it differs from 42.
        EXPECT_NEAR(screen.z, glm::dot(world - view.position, view.forward()), 1e-3f);
    }
}

TEST(CameraViewTest, UnturnedCameraSeesPlusXOnTheRightAndPlusYUp) {
    CameraView view;
    view.aspect = 1.0f;
    const glm::vec2 size(100, 100);
    const glm::vec3 right = view.WorldToScreenPoint({1, 0, 10}, size);
    const glm::vec3 up = view.WorldToScreenPoint({0, 1, 10}, size);
    EXPECT_GT(right.x, 50.0f);
    EXPECT_NEAR(right.y, 50.0f, 1e-4f);
    EXPECT_GT(up.y, 50.0f);
}

TEST(CameraComponentTest, RaysUseTheCurrentOutputSizeAndTheMainCameraIsTheTaggedOne) {
    Scene scene;
    Camera& untagged = scene.CreateGameObject("Other").AddComponent<Camera>();
    Camera& main = RenderTest::AddCamera(scene, {0, 0, 0}, {0, 0, 1});
    EXPECT_EQ(Camera::main(scene), &main);
    main.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(scene), nullptr);
    untagged.SetIsMain(true);
    EXPECT_EQ(Camera::main(scene), &untagged);
    // Both cameras are now marked as main, so the checks below go through the reference and not
    // through Camera::main.
    main.gameObject().SetActive(true);

    RenderWorld::Of(scene).SetOutputSize({200, 100});
    EXPECT_EQ(main.pixelWidth(), 200);
    EXPECT_NEAR(main.aspect(), 2.0f, 1e-6f);
    ExpectNear(main.ScreenPointToRay({100, 50}).direction, glm::vec3(0, 0, 1), 1e-5f);
    const glm::vec3 screen = main.WorldToScreenPoint({0, 0, 5});
    EXPECT_NEAR(screen.x, 100.0f, 1e-3f);
    EXPECT_NEAR(screen.y, 50.0f, 1e-3f);
    ExpectNear(main.forward(), glm::vec3(0, 0, 1), 1e-6f);
}

} // namespace
} // namespace Engine
