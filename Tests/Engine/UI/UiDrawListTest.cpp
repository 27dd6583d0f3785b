/*
 * Checks that the UI's list of elements to draw stays right when something in the scene changes. A
 * scene with two canvases prints the list as one string, and a table pairs each change with the
 * string expected after it. The list is also read before the change, so one built earlier and not
 * refreshed would show up as a mismatch. A second test runs a frame with NullRenderer installed:
 * the overlay must stay empty and no sprite be loaded, while hit tests still find the image.
 */
#include "Engine/Render/NullRenderer.h"
#include "Tests/Engine/UI/UiTestScene.h"

#include <cmath>
#include <fmt/format.h>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace Engine {
namespace {

// Two canvases: "probe" sits in a panel of the first, "badge" alone on the second, drawn above.
struct TwoCanvases : UiTest::UiScene {
    Canvas& lower = AddCanvas("Lower", 0);
    Canvas& upper = AddCanvas("Upper", 1);
    // Initialisers run in declaration order, so the canvases must stand above the panel and the
    // panel above the probe. The panel spans x 340..740 and y 1000..1400, which puts the probe,
    // 100 in from its bottom-left corner, at (440, 1100).
    GameObject& panel = AddElement(lower, "panel", {540.0f, 1200.0f}, {400.0f, 400.0f});
    Image& probe = AddImage(panel.transform(), "probe", {100.0f, 100.0f}, {50.0f, 50.0f});
    Image& badge = AddImage(upper, "badge", {50.0f, 50.0f}, {20.0f, 20.0f});

    // What the UI lists, in drawing order: name@centre in screen pixels.
    std::string Listed() const {
        std::string listed;
        for (const UiElement& element : ui.elements()) {
            const glm::vec2 centre = element.toScreen.Apply(element.localRect).center();
            // Rounding to whole pixels keeps float noise out of the string comparison.
            listed +=
                fmt::format("{}{}@{},{}", listed.empty() ? "" : " ", element.graphic->gameObject().name(),
                            std::lround(centre.x), std::lround(centre.y));
        }
        return listed;
    }
};

// One row of the table: `apply` gets a scene whose list has already been read, and `what` names
// the row when it fails.
struct Change {
    const char* what;
    std::function<void(TwoCanvases&)> apply;
    const char* listed;
};

TEST(UiDrawList, EveryKindOfChangeReachesTheKeptList) {
    const Change changes[] = {
        {"layout",
         [](TwoCanvases& s) {
             s.probe.gameObject().GetComponent<RectTransform>()->SetAnchoredPosition({200, 100});
         },
         "probe@540,1100 badge@50,50"},
        {"scale of an ancestor",
         [](TwoCanvases& s) {
             // The probe's centre is (-100, -100) from the panel's; doubled, that is (-200, -200)
             // from (540, 1200).
             s.panel.transform().SetLocalScale({2, 2, 1});
         },
         "probe@340,1000 badge@50,50"},
        {"own activity", [](TwoCanvases& s) { s.probe.gameObject().SetActive(false); }, "badge@50,50"},
        {"ancestor's activity", [](TwoCanvases& s) { s.panel.SetActive(false); }, "badge@50,50"},
        {"graphic disabled", [](TwoCanvases& s) { s.probe.SetEnabled(false); }, "badge@50,50"},
        {"moved to the canvas",
         [](TwoCanvases& s) { s.probe.transform().SetParent(&s.lower.transform(), false); },
         "probe@100,100 badge@50,50"},
        {"moved to another canvas",
         [](TwoCanvases& s) { s.probe.transform().SetParent(&s.upper.transform(), false); },
         "badge@50,50 probe@100,100"},
        {"graphic added",
         [](TwoCanvases& s) {
             s.AddImage(s.panel.transform(), "extra", {300, 300}, {10, 10});
         },
         "probe@440,1100 extra@640,1300 badge@50,50"},
        {"graphic destroyed",
         [](TwoCanvases& s) {
             s.scene.Destroy(s.probe);
             // Destroy gets a frame to take effect, while the DestroyImmediate rows read the list
             // straight after the call.
             s.scene.Frame(1.0 / 60.0);
         },
         "badge@50,50"},
        {"object destroyed at once", [](TwoCanvases& s) { s.scene.DestroyImmediate(s.panel); },
         "badge@50,50"},
        {"screen size", [](TwoCanvases& s) { s.screen.SetResolution(540, 1200); },
         "probe@220,550 badge@25,25"},
        {"canvas setting",
         [](TwoCanvases& s) {
             // Twice the reference size halves this canvas's scale: 440 becomes 220 and 1100
             // becomes 550. The badge belongs to the other canvas and stays.
             s.lower.SetReferenceResolution({2160, 4800});
         },
         "probe@220,550 badge@50,50"},
        {"sorting order", [](TwoCanvases& s) { s.upper.SetSortingOrder(-1); }, "badge@50,50 probe@440,1100"},
        {"canvas disabled", [](TwoCanvases& s) { s.lower.SetEnabled(false); }, "badge@50,50"},
        {"canvas destroyed", [](TwoCanvases& s) { s.scene.DestroyImmediate(s.upper.gameObject()); },
         "probe@440,1100"},
    };
    for (const Change& change : changes) {
        // A new scene for each row keeps one change from leaking into the next.
        TwoCanvases scene;
        ASSERT_EQ(scene.Listed(), "probe@440,1100 badge@50,50");
        change.apply(scene);
        EXPECT_EQ(scene.Listed(), change.listed) << change.what;
    }
}

TEST(UiDrawList, HeadlessFramesBuildNoOverlayButPressesStillHit) {
    TwoCanvases ui;
    auto& renderer = ui.scene.AddService<Renderer>(std::make_unique<NullRenderer>());
    ui.probe.SetSpritePath("Missing/Sprite.png");
    ui.scene.Frame(1.0 / 60.0);
    EXPECT_TRUE(renderer.overlay().empty()) << "nothing draws it";
    EXPECT_EQ(ui.probe.sprite(), nullptr) << "no texture loaded for nobody";
    // This is the probe's centre. The panel around it has no graphic, so one hit is expected.
    const auto hits = ui.ui.HitsAt({440.0f, 1100.0f});
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits.front().gameObject.get(), &ui.probe.gameObject());
}

} // namespace
} // namespace Engine
