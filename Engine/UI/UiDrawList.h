#pragma once

#include "Engine/UI/RectLayout.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <vector>

namespace Engine {

class Canvas;
class GameObject;
class Graphic;
class RectTransform;

// One graphic as the UI walk finds it: where it is and in which order it is drawn.
struct UiElement {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
    UiPlacement toScreen;
    UiRect localRect;
    float canvasScale = 1.0f;
    // Draw order over all canvases: a higher depth is drawn later, over lower ones.
    std::int32_t depth = 0;
};

// The UI's graphics in drawing order with their screen placements, kept from frame to frame. The
// canvas trees are walked again only when a canvas joined, left or changed order, or something in a
// canvas's subtree changed its children, components or activity (its hierarchy version); the
// placements are worked out again, without a walk, only when a layout, a scale, a canvas setting or
// the screen size changed. Checking costs a pass over the listed nodes and allocates nothing.
class UiDrawList {
public:
    // A canvas was registered or unregistered: walk again at the next use.
    void Invalidate() { stale_ = true; }

    // The elements of `canvases` (registered, in the order they were enabled) on a screen of
    // `screen` pixels: every active, enabled graphic of every enabled canvas, in drawing order.
    const std::vector<UiElement>& Elements(const std::vector<Canvas*>& canvases, glm::vec2 screen);
    // Enabled canvases in drawing order: sorting order, then the order they were enabled.
    const std::vector<Canvas*>& CanvasesInDrawOrder(const std::vector<Canvas*>& canvases, glm::vec2 screen);

private:
    // An object of a canvas tree with what its placement was worked out from.
    struct Node {
        const GameObject* object = nullptr;
        const RectTransform* rect = nullptr; // none: the object fills its parent
        std::int32_t parent = -1;            // the canvas's own object has none
        RectLayout layout;
        glm::vec2 scale{1.0f};
        UiPlacement toScreen;
        UiRect localRect;
    };
    // What the walk of one canvas depended on.
    struct CanvasState {
        Canvas* canvas = nullptr;
        bool active = false;
        std::int32_t sortingOrder = 0;
        std::uint64_t hierarchyVersion = 0;
    };
    struct CanvasSpan {
        Canvas* canvas = nullptr;
        float scale = 1.0f;
        UiRect rect;
        std::size_t firstNode = 0;
        std::size_t endNode = 0;
    };

    bool TreesChanged(const std::vector<Canvas*>& canvases) const;
    bool PlacementsChanged(glm::vec2 screen) const;
    void Walk(const std::vector<Canvas*>& canvases, glm::vec2 screen);
    void ReserveForTrees(const std::vector<Canvas*>& canvases);
    void AddNode(const GameObject& object, std::int32_t parent, Canvas& canvas);
    void Place(glm::vec2 screen);
    void Refresh(const std::vector<Canvas*>& canvases, glm::vec2 screen);

    bool stale_ = true;
    glm::vec2 screen_{0.0f};
    std::vector<CanvasState> states_; // parallel to the registered canvases
    std::vector<Canvas*> ordered_;
    std::vector<CanvasSpan> spans_; // parallel to ordered_
    std::vector<Node> nodes_;
    std::vector<UiElement> elements_;
    std::vector<std::size_t> elementNodes_; // the node each element sits on
};

} // namespace Engine
