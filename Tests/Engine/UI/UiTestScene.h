/*
 * Builds small UI scenes for the tests: a scene with its screen and UI, helpers that add canvases,
 * elements and images, and a draw into a batch. The helpers return references to objects that live
 * in the scene, so these are valid while the scene and the object exist. Any component can serve
 * as a parent, since its transform is what gets used.
 */
#pragma once

#include "Engine/Core/Scene.h"
#include "Engine/Platform/Screen.h"
#include "Engine/Render/OverlayBatch.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/UiSystem.h"

#include <string>

namespace UiTest {

// A scene with a 1080 x 2400 screen and the UI installed.
struct UiScene {
    // Must stay the first member: the screen and the UI are created in it by the initialisers
    // below.
    Engine::Scene scene;
    Engine::Screen& screen = scene.AddService(std::make_unique<Engine::Screen>());
    Engine::UiSystem& ui = Engine::UiSystem::Install(scene);

    Engine::Canvas& AddCanvas(const std::string& name = "Canvas", std::int32_t sortingOrder = 0) {
        Engine::Canvas& canvas = scene.CreateGameObject(name).AddComponent<Engine::Canvas>();
        canvas.SetSortingOrder(sortingOrder);
        return canvas;
    }

    // A child element at `position` (pivot in the middle, anchored at the parent's bottom-left) of `size`.
    Engine::GameObject& AddElement(Engine::Component& parent, const std::string& name, glm::vec2 position,
                                   glm::vec2 size) {
        Engine::GameObject& object = scene.CreateGameObject(name, &parent.transform());
        auto& rect = object.AddComponent<Engine::RectTransform>();
        // With both anchors on one point the size delta is the whole size, whatever the parent
        // measures.
        rect.SetAnchorMin({0.0f, 0.0f});
        rect.SetAnchorMax({0.0f, 0.0f});
        rect.SetAnchoredPosition(position);
        rect.SetSizeDelta(size);
        return object;
    }

    Engine::Image& AddImage(Engine::Component& parent, const std::string& name, glm::vec2 position,
                            glm::vec2 size, Engine::Color color = Engine::Color(1.0f)) {
        Engine::Image& image = AddElement(parent, name, position, size).AddComponent<Engine::Image>();
        image.SetColor(color);
        return image;
    }

    // Starts from an empty batch each time, so quads of earlier draws do not pile up.
    Engine::OverlayBatch Draw() {
        Engine::OverlayBatch overlay;
        ui.Draw(overlay);
        return overlay;
    }
};

} // namespace UiTest
