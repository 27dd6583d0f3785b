/*
 * Builds SDK screens in code: a canvas on a root object, then rects, panels, labels and buttons
 * nested under a parent transform. The helpers stack, so a button is a panel with a label inside,
 * and a panel is a rect with an image. CreateScreenCanvas comes first and makes sure the UI system
 * exists; ScreenRectOf later reads back where a graphic was placed.
 */
#include "Sdk/Screens/ScreenBuilder.h"

#include "Engine/Core/Scene.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/UiSystem.h"

namespace Sdk {

Engine::UiSystem& EnsureUi(Engine::Scene& scene) {
    if (auto* ui = scene.FindService<Engine::UiSystem>()) {
        return *ui;
    }
    return Engine::UiSystem::Install(scene);
}

Engine::Canvas& CreateScreenCanvas(Engine::Scene& scene, std::string name, std::int32_t sortingOrder) {
    EnsureUi(scene);
    Engine::Canvas& canvas = scene.CreateGameObject(std::move(name)).AddComponent<Engine::Canvas>();
    canvas.SetSortingOrder(sortingOrder);
    return canvas;
}

Engine::RectLayout FillParent() {
    Engine::RectLayout layout;
    layout.anchorMin = glm::vec2(0.0f);
    layout.anchorMax = glm::vec2(1.0f);
    // With the anchors at opposite corners, the size is relative to the parent's, so zero means an
    // exact fit.
    layout.sizeDelta = glm::vec2(0.0f);
    return layout;
}

Engine::RectLayout AnchoredBox(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    Engine::RectLayout layout;
    layout.anchorMin = anchor;
    layout.anchorMax = anchor;
    // With an anchor of 1 in x and a position of -20, the box's right edge lies 20 units left of
    // the parent's right edge, whatever the box's width.
    layout.pivot = anchor;
    layout.anchoredPosition = position;
    layout.sizeDelta = size;
    return layout;
}

Engine::GameObject& AddRect(Engine::Transform& parent, std::string name, const Engine::RectLayout& layout) {
    Engine::GameObject& object = parent.gameObject().scene().CreateGameObject(std::move(name), &parent);
    object.AddComponent<Engine::RectTransform>().SetLayout(layout);
    return object;
}

Engine::Image& AddPanel(Engine::Transform& parent, std::string name, const Engine::RectLayout& layout,
                        Engine::Color color) {
    Engine::Image& image = AddRect(parent, std::move(name), layout).AddComponent<Engine::Image>();
    image.SetColor(color);
    return image;
}

Engine::Text& AddLabel(Engine::Transform& parent, std::string name, const Engine::RectLayout& layout,
                       std::string text, std::int32_t fontSize, Engine::Color color,
                       Engine::TextAnchor alignment) {
    Engine::Text& label = AddRect(parent, std::move(name), layout).AddComponent<Engine::Text>();
    label.SetText(std::move(text));
    label.SetFontSize(fontSize);
    label.SetColor(color);
    label.SetAlignment(alignment);
    return label;
}

Engine::Button& AddButton(Engine::Transform& parent, std::string name, const Engine::RectLayout& layout,
                          Engine::Color color, std::string label, std::int32_t fontSize,
                          std::function<void()> onClick) {
    Engine::Image& face = AddPanel(parent, std::move(name), layout, color);
    // The button goes on the panel's own object, so the panel's image is the graphic that takes
    // the press.
    Engine::Button& button = face.gameObject().AddComponent<Engine::Button>();
    button.onClick().AddListener(std::move(onClick));
    AddLabel(face.transform(), "Label", FillParent(), std::move(label), fontSize, Engine::Color(1.0f));
    return button;
}

std::optional<Engine::UiRect> ScreenRectOf(const Engine::Scene& scene, const Engine::Graphic& graphic) {
    const auto* ui = scene.FindService<Engine::UiSystem>();
    // Only looks the UI up and does not install it: without a UI system nothing is drawn, so there
    // is no rect.
    if (ui == nullptr) {
        return std::nullopt;
    }
    std::optional<Engine::UiRect> found;
    ui->ForEachElement([&](const Engine::UiElement& element) {
        if (element.graphic == &graphic) {
            // The visit does not stop at a match, so should a graphic have several elements, the
            // last one visited gives the rect.
            found = element.toScreen.Apply(element.localRect);
        }
    });
    return found;
}

} // namespace Sdk
