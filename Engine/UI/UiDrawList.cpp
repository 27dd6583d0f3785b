/*
 * Turns the canvas trees into one flat list of graphics in drawing order with screen placements,
 * redoing only the part that is out of date. Both public queries pass through Refresh, which walks
 * the trees again, recomputes placements alone, or leaves the cached lists as they are. Walk
 * flattens the trees into nodes and elements and ends in Place, which records the layouts and
 * scales it used; PlacementsChanged later compares the live objects with those records. The lists
 * refer to each other by index, so they are cleared and refilled together.
 */
#include "Engine/UI/UiDrawList.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/ReserveGrowing.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/RectTransform.h"

#include <algorithm>

namespace Engine {

const std::vector<UiElement>& UiDrawList::Elements(const std::vector<Canvas*>& canvases, glm::vec2 screen) {
    Refresh(canvases, screen);
    return elements_;
}

const std::vector<Canvas*>& UiDrawList::CanvasesInDrawOrder(const std::vector<Canvas*>& canvases,
                                                            glm::vec2 screen) {
    Refresh(canvases, screen);
    return ordered_;
}

// Walk finishes by placing everything, so a changed tree needs no second check. Testing the trees
// first also keeps PlacementsChanged from reading nodes that describe an outdated tree.
void UiDrawList::Refresh(const std::vector<Canvas*>& canvases, glm::vec2 screen) {
    if (TreesChanged(canvases)) {
        Walk(canvases, screen);
    } else if (PlacementsChanged(screen)) {
        Place(screen);
    }
}

bool UiDrawList::TreesChanged(const std::vector<Canvas*>& canvases) const {
    if (stale_ || canvases.size() != states_.size()) {
        return true;
    }
    // Canvases are compared by position, so a mere reordering counts as a change. Disabled
    // canvases have a state too, which is how enabling one is noticed.
    for (std::size_t i = 0; i < canvases.size(); ++i) {
        const CanvasState& state = states_[i];
        const Canvas* canvas = canvases[i];
        if (state.canvas != canvas || state.active != canvas->isActiveAndEnabled() ||
            state.sortingOrder != canvas->sortingOrder() ||
            state.hierarchyVersion != canvas->gameObject().hierarchyVersion()) {
            return true;
        }
    }
    return false;
}

bool UiDrawList::PlacementsChanged(glm::vec2 screen) const {
    if (screen != screen_) {
        return true;
    }
    // The scale factor is computed afresh because a canvas setting can change it while the screen
    // size stays the same.
    for (const CanvasSpan& span : spans_) {
        if (span.canvas->ScaleFactor(screen) != span.scale) {
            return true;
        }
    }
    for (const Node& node : nodes_) {
        if (node.parent < 0) {
            continue; // a canvas's own object is placed by the canvas
        }
        if ((node.rect != nullptr && !(node.rect->layout() == node.layout)) ||
            glm::vec2(node.object->transform().localScale()) != node.scale) {
            return true;
        }
    }
    return false;
}

void UiDrawList::Walk(const std::vector<Canvas*>& canvases, glm::vec2 screen) {
    ReserveForTrees(canvases);
    states_.clear();
    ordered_.clear();
    for (Canvas* canvas : canvases) {
        const bool active = canvas->isActiveAndEnabled();
        states_.push_back({canvas, active, canvas->sortingOrder(), canvas->gameObject().hierarchyVersion()});
        if (active) {
            ordered_.push_back(canvas);
        }
    }
    // By sorting order, equals in scene order: an insertion sort of the few canvases, without the
    // buffer a stable sort takes from the heap each time the UI's trees change.
    const auto drawnBefore = [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder() < b->sortingOrder();
    };
    // Each canvas is rotated into the sorted part before it, after any of equal order. Sorting
    // orders 1, 0, 1 become 0, 1, 1: the 0 moves to the front and the last 1 stays behind the
    // first.
    for (auto next = ordered_.begin(); next != ordered_.end(); ++next) {
        std::rotate(std::upper_bound(ordered_.begin(), next, *next, drawnBefore), next, next + 1);
    }
    spans_.clear();
    nodes_.clear();
    elements_.clear();
    elementNodes_.clear();
    for (Canvas* canvas : ordered_) {
        CanvasSpan span;
        span.canvas = canvas;
        // AddNode appends a whole subtree before it returns, so a canvas owns the contiguous nodes
        // from firstNode up to, but not including, endNode.
        span.firstNode = nodes_.size();
        AddNode(canvas->gameObject(), -1, *canvas);
        span.endNode = nodes_.size();
        spans_.push_back(span);
    }
    stale_ = false;
    Place(screen);
}

void UiDrawList::ReserveForTrees(const std::vector<Canvas*>& canvases) {
    // Every object and component under the canvases, hidden ones too, and as much again: a panel
    // that shows later (its graphics enabled, its objects activated, or a canvas of its own enabled)
    // then fits in the lists made at the level's start.
    std::size_t objects = 0;
    // Each element comes from one component, so the component count bounds the number of elements.
    std::size_t components = 0;
    const auto count = [&](const auto& self, const GameObject& object) -> void {
        ++objects;
        components += object.components().size();
        for (const Transform* child : object.transform().children()) {
            self(self, child->gameObject());
        }
    };
    // A nested canvas in the list is counted within its outer canvas and again by itself, which
    // only makes the reservation larger.
    for (const Canvas* canvas : canvases) {
        count(count, canvas->gameObject());
    }
    ReserveWithRoom(nodes_, objects);
    ReserveWithRoom(elements_, components);
    ReserveWithRoom(elementNodes_, components);
    ReserveWithRoom(spans_, canvases.size());
    ReserveWithRoom(states_, canvases.size());
    ReserveWithRoom(ordered_, canvases.size());
}

// Appends the object, then its graphics, then its children depth-first, so a parent precedes its
// descendants and its graphics are drawn beneath theirs. Parents are held as indices because
// growing nodes_ could move the nodes.
void UiDrawList::AddNode(const GameObject& object, std::int32_t parent, Canvas& canvas) {
    const auto index = static_cast<std::int32_t>(nodes_.size());
    Node node;
    node.object = &object;
    node.parent = parent;
    // The canvas's own object gets no rect even if it has the component; Place gives it the
    // canvas's rectangle instead.
    node.rect = parent < 0 ? nullptr : object.GetComponent<RectTransform>();
    nodes_.push_back(node);
    for (const auto& component : object.components()) {
        auto* graphic = dynamic_cast<Graphic*>(component.get());
        if (graphic != nullptr && graphic->isActiveAndEnabled()) {
            UiElement element;
            element.graphic = graphic;
            element.canvas = &canvas;
            // The list is not cleared between canvases, so depth keeps counting: if the first
            // canvas yields three graphics, the second starts at depth 3.
            element.depth = static_cast<std::int32_t>(elements_.size());
            elements_.push_back(element);
            elementNodes_.push_back(static_cast<std::size_t>(index));
        }
    }
    // Checking activeSelf is enough here, because the walk starts at an active canvas and never
    // descends into an inactive object.
    for (const Transform* childTransform : object.transform().children()) {
        const GameObject& child = childTransform->gameObject();
        // A nested canvas is a canvas of its own, drawn in its own turn.
        if (!child.activeSelf() || child.GetComponent<Canvas>() != nullptr) {
            continue;
        }
        AddNode(child, index, canvas);
    }
}

// Stores the screen, scales and layouts as it reads them; these are the values PlacementsChanged
// compares against, so an input used here but not recorded would go stale unnoticed.
void UiDrawList::Place(glm::vec2 screen) {
    screen_ = screen;
    for (CanvasSpan& span : spans_) {
        span.scale = span.canvas->ScaleFactor(screen);
        span.rect = span.canvas->Rect(screen);
        Node& root = nodes_[span.firstNode];
        root.toScreen = {glm::vec2(0.0f), glm::vec2(span.scale)};
        root.localRect = span.rect;
        // Parents come before their children, so one pass in order places everything.
        for (std::size_t i = span.firstNode + 1; i < span.endNode; ++i) {
            Node& node = nodes_[i];
            const Node& parent = nodes_[static_cast<std::size_t>(node.parent)];
            node.scale = glm::vec2(node.object->transform().localScale());
            if (node.rect != nullptr) {
                node.layout = node.rect->layout();
                node.toScreen =
                    parent.toScreen.Then({node.layout.PivotPosition(parent.localRect), node.scale});
                node.localRect = node.layout.LocalRect(parent.localRect);
            } else {
                // Without a rect the object covers its parent, with its origin at the parent's
                // center. A parent rectangle from (0, 0) to (100, 50) with center (50, 25) becomes
                // (-50, -25) to (50, 25).
                const glm::vec2 center = parent.localRect.center();
                node.toScreen = parent.toScreen.Then({center, node.scale});
                node.localRect = {parent.localRect.min - center, parent.localRect.max - center};
            }
        }
    }
    // Element nodes ascend in the same order as the spans, so one forward pass finds each
    // element's canvas. The inner loop may skip several spans, since a canvas can have no
    // graphics.
    std::size_t span = 0;
    for (std::size_t i = 0; i < elements_.size(); ++i) {
        const std::size_t at = elementNodes_[i];
        while (at >= spans_[span].endNode) {
            ++span;
        }
        const Node& node = nodes_[at];
        elements_[i].toScreen = node.toScreen;
        elements_[i].localRect = node.localRect;
        elements_[i].canvasScale = spans_[span].scale;
    }
}

} // namespace Engine
