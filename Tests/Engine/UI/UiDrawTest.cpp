/*
 * Checks the quads the UI puts into an overlay batch: their corners in output pixels, their
 * colours and their order. Most tests build a small UiScene, draw it and compare the quads with
 * positions worked out by hand on the 1080 x 2400 screen. Each draw returns a new batch, so a test
 * that changes the scene has to draw again before it looks. The last test works on a bare scene,
 * because it needs a canvas that exists before the UI is installed.
 */
#include "Tests/Engine/UI/UiTestScene.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

using UiTest::UiScene;

// Compares two opposite corners, 0 as the minimum and 2 as the maximum, to a thousandth of a
// pixel; corners 1 and 3 are not looked at.
void ExpectQuad(const OverlayQuad& quad, glm::vec2 min, glm::vec2 max) {
    EXPECT_NEAR(quad.corners[0].x, min.x, 1e-3f);
    EXPECT_NEAR(quad.corners[0].y, min.y, 1e-3f);
    EXPECT_NEAR(quad.corners[2].x, max.x, 1e-3f);
    EXPECT_NEAR(quad.corners[2].y, max.y, 1e-3f);
}

TEST(UiDraw, ImagesLandInOutputPixelsScaledWithTheOutputResolution) {
    UiScene ui;
    Canvas& canvas = ui.AddCanvas();
    ui.AddImage(canvas, "badge", {540.0f, 1200.0f}, {200.0f, 100.0f}, Color(1.0f, 0.0f, 0.0f, 0.5f));
    OverlayBatch overlay = ui.Draw();
    ASSERT_EQ(overlay.quads().size(), 1u);
    // Positions name the centre: 540 ± 100 and 1200 ± 50.
    ExpectQuad(overlay.quads()[0], {440.0f, 1150.0f}, {640.0f, 1250.0f});
    EXPECT_EQ(overlay.quads()[0].color, Color(1.0f, 0.0f, 0.0f, 0.5f));
    EXPECT_EQ(overlay.quads()[0].texture, nullptr);

    // At half the output resolution the same content covers half the pixels.
    ui.screen.SetResolution(540, 1200);
    overlay = ui.Draw();
    ExpectQuad(overlay.quads()[0], {220.0f, 575.0f}, {320.0f, 625.0f});
}

TEST(UiDraw, TransformScaleIsUniformAroundThePivotAndShrinksChildren) {
    UiScene ui;
    Canvas& canvas = ui.AddCanvas();
    Image& frame = ui.AddImage(canvas, "frame", {540.0f, 1200.0f}, {400.0f, 400.0f});
    Image& icon =
        ui.AddImage(frame, "icon", {100.0f, 100.0f}, {100.0f, 100.0f}, Color(0.0f, 0.0f, 1.0f, 1.0f));
    frame.transform().SetLocalScale(glm::vec3(0.5f));
    const OverlayBatch overlay = ui.Draw();
    ASSERT_EQ(overlay.quads().size(), 2u);
    // The frame's 400 units shrink to 200 around its centre at (540, 1200). The icon's centre
    // moves to (490, 1150) and its side becomes 50, hence 465..515 and 1125..1175 below.
    ExpectQuad(overlay.quads()[0], {440.0f, 1100.0f}, {640.0f, 1300.0f});
    // The icon's centre sits at (100, 100) in the frame, (-100, -100) from its pivot: halved.
    ExpectQuad(overlay.quads()[1], {465.0f, 1125.0f}, {515.0f, 1175.0f});
    EXPECT_EQ(overlay.quads()[1].color, icon.color()); // drawn after (over) its parent
}

TEST(UiDraw, OnlyEnabledGraphicsOfEnabledCanvasesDrawInSortingOrder) {
    UiScene ui;
    // The front canvas is made first on purpose: creation order would draw it first, sorting order
    // must draw it last.
    Canvas& front = ui.AddCanvas("front", 5);
    Canvas& back = ui.AddCanvas("back", 0);
    ui.AddImage(front, "front image", {100.0f, 100.0f}, {10.0f, 10.0f}, Color(0.0f, 1.0f, 0.0f, 1.0f));
    Image& backImage =
        ui.AddImage(back, "back image", {100.0f, 100.0f}, {10.0f, 10.0f}, Color(0.0f, 0.0f, 1.0f, 1.0f));
    Image& hidden = ui.AddImage(back, "hidden", {100.0f, 100.0f}, {10.0f, 10.0f});
    hidden.SetEnabled(false);
    Image& inactive = ui.AddImage(back, "inactive", {100.0f, 100.0f}, {10.0f, 10.0f});
    inactive.gameObject().SetActive(false);
    ui.AddImage(back, "clear", {100.0f, 100.0f}, {10.0f, 10.0f}, Color(1.0f, 1.0f, 1.0f, 0.0f));

    OverlayBatch overlay = ui.Draw();
    // Of five images two remain: the disabled one, the one on an inactive object and the one with
    // zero alpha give no quad.
    ASSERT_EQ(overlay.quads().size(), 2u);
    EXPECT_EQ(overlay.quads()[0].color, backImage.color()); // lower sorting order first, covered later
    EXPECT_EQ(overlay.quads()[1].color, Color(0.0f, 1.0f, 0.0f, 1.0f));

    front.SetEnabled(false);
    overlay = ui.Draw();
    ASSERT_EQ(overlay.quads().size(), 1u);
    // This time the canvas's object is switched off rather than the component, and its images go
    // with it.
    back.gameObject().SetActive(false);
    EXPECT_TRUE(ui.Draw().empty());
}

TEST(UiDraw, AnElementWithoutLayoutFillsItsParent) {
    UiScene ui;
    Canvas& canvas = ui.AddCanvas();
    // No RectTransform is added here, so the image takes the whole canvas.
    GameObject& dim = ui.scene.CreateGameObject("dim", &canvas.transform());
    dim.AddComponent<Image>().SetColor(Color(0.0f, 0.0f, 0.0f, 0.5f));
    const OverlayBatch overlay = ui.Draw();
    ASSERT_EQ(overlay.quads().size(), 1u);
    ExpectQuad(overlay.quads()[0], {0.0f, 0.0f}, {1080.0f, 2400.0f});
}

TEST(UiDraw, CanvasesMadeBeforeTheUiAndDestroyedCanvasesAreHandled) {
    Scene scene;
    // The screen goes in before the UI is installed, the same order as in UiScene.
    scene.AddService(std::make_unique<Screen>());
    Canvas& early = scene.CreateGameObject("early").AddComponent<Canvas>();
    UiSystem& ui = UiSystem::Install(scene);
    EXPECT_EQ(ui.canvasesInDrawOrder().size(), 1u);
    // From here on `early` refers to a destroyed canvas and must not be used.
    scene.DestroyImmediate(early.gameObject());
    EXPECT_TRUE(ui.canvasesInDrawOrder().empty());
}

} // namespace
} // namespace Engine
