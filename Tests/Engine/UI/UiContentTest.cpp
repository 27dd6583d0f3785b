/*
 * Loads UI templates from JSON files and checks that component names and fields reach the live
 * objects. Each test writes its file below a temporary root, installs Resources on that root and
 * registers the UI assets before asking for the template. The first test then instantiates the
 * window, reads its components back and draws it to check the layout in pixels; the second expects
 * loading itself to fail.
 */
#include "Engine/Assets/Resources.h"
#include "Engine/Assets/Template.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/UiAssets.h"
#include "Tests/Engine/UI/UiTestScene.h"

#include <fstream>
#include <gtest/gtest.h>

namespace Engine {
namespace {

// A no-connection style window as content writes it: a canvas, a dimming layer, a frame with an
// icon button and a message.
constexpr const char* kWindow = R"({
  "name": "Window",
  "components": [{"type": "Canvas", "fields": {"sortingOrder": 20, "matchWidthOrHeight": 0}}],
  "children": [
    {"name": "Black", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": {"x": 0, "y": 0}, "anchorMax": {"x": 1, "y": 1},
                                           "sizeDelta": {"x": 0, "y": 0}}},
      {"type": "Image", "fields": {"color": {"x": 0, "y": 0, "z": 0, "w": 0.5}}}]},
    {"name": "Frame", "scale": {"x": 0.75, "y": 0.75, "z": 1}, "components": [
      {"type": "RectTransform", "fields": {"sizeDelta": {"x": 800, "y": 400}}}],
     "children": [
      {"name": "Icon", "components": [
        {"type": "RectTransform", "fields": {"anchoredPosition": {"x": 0, "y": 100}}},
        {"type": "Image", "fields": {"raycastTarget": true}},
        {"type": "Button", "fields": {"interactable": false, "targetGraphic": "Frame/Icon"}}]},
      {"name": "Message", "components": [
        {"type": "RectTransform", "fields": {"sizeDelta": {"x": 700, "y": 150}}},
        {"type": "Text", "fields": {"text": "Can't load data", "fontSize": 40, "alignment": "MiddleCenter",
                                    "color": {"x": 1, "y": 1, "z": 1, "w": 1}}}]}
    ]}
  ]
})";

TEST(UiContent, TemplatesNameTheUiComponentsAndTheirFields) {
    const auto root = std::filesystem::temp_directory_path() / "tarnwick-ui-content-test";
    std::filesystem::create_directories(root / "Templates");
    // The unnamed stream closes, and so flushes, at the end of the statement; the template must be
    // complete on disk before Load reads it.
    std::ofstream(root / "Templates" / "Window.json") << kWindow;

    UiTest::UiScene ui;
    Resources& resources = Resources::Install(ui.scene, root);
    RegisterUiAssets(resources);
    RegisterUiAssets(resources); // twice changes nothing
    // The name is relative to the root and has no extension: this one is Templates/Window.json.
    const auto window = resources.Load<Template>("Templates/Window");
    ASSERT_NE(window, nullptr);
    GameObject& instance = ui.scene.Instantiate(*window);

    const auto* canvas = instance.GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    // Asks for the window's values on the instance, not on the template, so they must survive both
    // loading and instantiating.
    EXPECT_EQ(canvas->sortingOrder(), 20);
    EXPECT_EQ(canvas->matchWidthOrHeight(), 0.0f);
    const GameObject& icon = instance.transform().Find("Frame")->Find("Icon")->gameObject();
    const auto* button = icon.GetComponent<Button>();
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->interactable());
    // The content names the target by its path from the window's root, "Frame/Icon". Comparing
    // pointers shows that it resolved to the Image of this very instance and not to one elsewhere.
    EXPECT_EQ(button->targetGraphic(), icon.GetComponent<Image>());
    const auto* text = instance.transform().Find("Frame")->Find("Message")->gameObject().GetComponent<Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "Can't load data");
    EXPECT_EQ(text->fontSize(), 40);
    // Enum fields are written by name in the content, so "MiddleCenter" has to match the
    // enumerator's spelling.
    EXPECT_EQ(text->alignment(), TextAnchor::MiddleCenter);

    // The instance is a working canvas: the dimming layer covers the screen, the icon sits scaled in
    // the frame above the screen's centre.
    ui.ui.SetFonts(LoadFontStack({{"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0}}));
    const OverlayBatch overlay = ui.Draw();
    // Quads come in hierarchy order: the dimming layer, the icon, then the message's glyphs. The
    // frame has no graphic and adds none, which is why the icon is at index 1.
    ASSERT_GE(overlay.quads().size(), 3u);
    // Anchors from 0 to 1 with no extra size fill the canvas, so the upper right corner is the
    // screen's.
    EXPECT_EQ(overlay.quads()[0].corners[2], glm::vec2(1080.0f, 2400.0f));
    EXPECT_EQ(overlay.quads()[0].color, Color(0.0f, 0.0f, 0.0f, 0.5f));
    const OverlayQuad& iconQuad = overlay.quads()[1];
    // The icon gives no size and gets the default 100 x 100. The frame's 0.75 scale makes that 75,
    // so half is 37.5, and turns the offset of 100 into 75. The lower left corner is thus at
    // (502.5, 1237.5); the canvas adds no scale, as the screen is as wide as the reference.
    EXPECT_FLOAT_EQ(iconQuad.corners[0].x, 540.0f - 37.5f);
    EXPECT_FLOAT_EQ(iconQuad.corners[0].y, 1200.0f + 75.0f - 37.5f);
    EXPECT_EQ(iconQuad.color, Button::kDisabledTint); // white, tinted as not interactable
    std::filesystem::remove_all(root);
}

TEST(UiContent, UnknownAlignmentNamesAreContentErrors) {
    const auto root = std::filesystem::temp_directory_path() / "tarnwick-ui-content-bad";
    std::filesystem::create_directories(root / "Templates");
    // "Centre" is not among the alignment names, while the rest of the template is well formed, so
    // the name alone is what must be refused.
    std::ofstream(root / "Templates" / "Bad.json")
        << R"({"components": [{"type": "Text", "fields": {"alignment": "Centre"}}]})";
    UiTest::UiScene ui;
    Resources& resources = Resources::Install(ui.scene, root);
    RegisterUiAssets(resources);
    // The error comes from Load, before anything is instantiated: a misspelt name stops the
    // content instead of quietly falling back to a default alignment. The exception's type is left
    // open.
    EXPECT_ANY_THROW(resources.Load<Template>("Templates/Bad"));
    std::filesystem::remove_all(root);
}

} // namespace
} // namespace Engine
