/*
 * Sends presses through the event system and checks whether the button or the world behind the UI
 * receives them. The fixture puts one button on a canvas and registers a raycaster that reports a
 * world object at every point, so a press the UI lets through raises the surface's count. The
 * tests compare that count with the button's clicks: a blocked press raises neither, a passed one
 * the surface's alone. Tests that look at the state between press and release inject the two
 * themselves and run a frame after each.
 */
#include "Engine/Input/EventSystem.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Text.h"
#include "Tests/Engine/UI/UiTestScene.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

// The 3D world behind the UI: everywhere, one surface that counts its presses.
class Surface final : public Behaviour, public IPointerDownHandler {
public:
    void OnPointerDown(const PointerEventData&) override { ++presses; }
    int presses = 0;
};

class WorldRaycaster final : public IRaycaster {
public:
    explicit WorldRaycaster(GameObject& surface) : surface_(surface) {}
    // Ignores the position, so the surface is a candidate for every press; whether it gets one
    // depends on what the UI reports in front of it.
    void Raycast(const PointerEventData&, std::vector<RaycastResult>& results) override {
        RaycastResult hit;
        hit.gameObject = &surface_;
        hit.module = this;
        results.push_back(hit);
    }

private:
    GameObject& surface_;
};

class UiInput : public ::testing::Test {
protected:
    UiInput() {
        GameObject& world = ui.scene.CreateGameObject("world");
        surface = &world.AddComponent<Surface>();
        raycaster = std::make_unique<WorldRaycaster>(world);
        events.AddRaycaster(*raycaster);
        // The button covers x 340..740 and y 1100..1300 at full resolution.
        Image& image = ui.AddImage(canvas, "button", {540.0f, 1200.0f}, {400.0f, 200.0f});
        button = &image.gameObject().AddComponent<Button>();
        button->onClick().AddListener([this] { ++clicks; });
    }
    // Press and release at one point, then a single frame; the counts are read after that frame.
    void Tap(glm::vec2 at) {
        events.InjectPointerDown(0, at);
        events.InjectPointerUp(0, at);
        ui.scene.Frame(1.0 / 60.0);
    }

    UiTest::UiScene ui;
    // `ui` must be declared first. The fixture adds no EventSystem of its own, so one has to be in
    // the scene once UiScene is built.
    EventSystem& events = *ui.scene.FindService<EventSystem>();
    Canvas& canvas = ui.AddCanvas();
    Surface* surface = nullptr;
    std::unique_ptr<WorldRaycaster> raycaster;
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(UiInput, AButtonTakesThePressAndTheWorldBehindDoesNotGetIt) {
    Tap({540.0f, 1200.0f});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(surface->presses, 0);
    Tap({100.0f, 100.0f}); // off the button
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(surface->presses, 1);
}

TEST_F(UiInput, ButtonHitTestFollowsTheOutputResolution) {
    ui.screen.SetResolution(540, 1200);
    // At half resolution the button is centred on (270, 600) and reaches 100 to each side and 50
    // up and down, so it ends at x 370 and y 650.
    Tap({270.0f + 99.0f, 600.0f + 49.0f}); // inside the half-size button
    Tap({270.0f + 101.0f, 600.0f});        // just past its right edge
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(surface->presses, 1);
}

TEST_F(UiInput, NotInteractableStillBlocksAndTints) {
    button->SetInteractable(false);
    Tap({540.0f, 1200.0f});
    EXPECT_EQ(clicks, 0);
    // A press on the disabled button is swallowed: no click, and nothing for the world either.
    EXPECT_EQ(surface->presses, 0);
    EXPECT_EQ(button->targetGraphic()->tint(), Button::kDisabledTint);
}

TEST_F(UiInput, PressedButtonIsTintedUntilReleased) {
    events.InjectPointerDown(0, {540.0f, 1200.0f});
    ui.scene.Frame(1.0 / 60.0);
    EXPECT_EQ(button->targetGraphic()->tint(), Button::kPressedTint);
    // The tint must go even though the release happens off the button.
    events.InjectPointerUp(0, {0.0f, 0.0f}); // released elsewhere: no click
    ui.scene.Frame(1.0 / 60.0);
    EXPECT_EQ(button->targetGraphic()->tint(), Color(1.0f));
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiInput, HiddenOrNonTargetGraphicsLetPressesThrough) {
    Image& image = *button->gameObject().GetComponent<Image>();
    image.SetRaycastTarget(false);
    Tap({540.0f, 1200.0f});
    // Each setting is restored before the next is tried, so every tap tests one reason alone;
    // three taps give three presses on the world.
    image.SetRaycastTarget(true);
    image.SetEnabled(false);
    Tap({540.0f, 1200.0f});
    image.SetEnabled(true);
    canvas.SetEnabled(false);
    Tap({540.0f, 1200.0f});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(surface->presses, 3);
}

TEST_F(UiInput, ALabelOnTheButtonDoesNotStealItsPressButAFullScreenImageBlocksEverything) {
    // Centred at (200, 100) with the button's own size, the label covers it exactly.
    GameObject& label = ui.AddElement(*button, "label", {200.0f, 100.0f}, {400.0f, 200.0f});
    label.AddComponent<Text>().SetText("OK");
    Tap({540.0f, 1200.0f});
    EXPECT_EQ(clicks, 1);

    Canvas& overlayCanvas = ui.AddCanvas("overlay", 10);
    GameObject& dim = ui.scene.CreateGameObject("dim", &overlayCanvas.transform());
    dim.AddComponent<Image>().SetColor(Color(0.0f, 0.0f, 0.0f, 0.0f)); // invisible, still a target
    Tap({540.0f, 1200.0f});
    // The corner lies outside the button, so this tap would reach the world if the image did not
    // fill the screen.
    Tap({10.0f, 10.0f});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(surface->presses, 0);
}

TEST_F(UiInput, ClickListenersRunInOrderAndMayChangeTheList) {
    std::vector<int> order;
    // Drops the fixture's click counter too, so `clicks` says nothing in this test.
    button->onClick().RemoveAllListeners();
    button->onClick().AddListener([&order] { order.push_back(1); });
    button->onClick().AddListener([&] {
        order.push_back(2);
        // A listener added during a click waits for the next one: the first tap gives 1, 2 and the
        // second 1, 2, 3. The second tap adds another copy, which has not run by the time of the
        // check.
        button->onClick().AddListener([&order] { order.push_back(3); });
    });
    Tap({540.0f, 1200.0f});
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    Tap({540.0f, 1200.0f});
    EXPECT_EQ(order, (std::vector<int>{1, 2, 1, 2, 3}));
}

} // namespace
} // namespace Engine
