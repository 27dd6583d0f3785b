#include "Engine/UI/UiSystem.h"

#include "Engine/Core/Scene.h"
#include "Engine/Input/EventSystem.h"
#include "Engine/Platform/Screen.h"
#include "Engine/Render/RenderWorld.h"
#include "Engine/Render/Renderer.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/RectTransform.h"

#include <algorithm>

namespace Engine {

// Casts presses into the UI: the topmost raycast-target graphic under the point, ahead of every
// scene ray caster.
class UiSystem::Raycaster final : public IRaycaster {
public:
    explicit Raycaster(UiSystem& ui) : ui_(ui) {}

    void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList) override {
        for (RaycastResult hit : ui_.HitsAt(eventData.position)) {
            hit.module = this;
            hit.index = static_cast<float>(resultAppendList.size());
            resultAppendList.push_back(hit);
        }
    }
    std::int32_t sortOrderPriority() const override { return kUiRaycasterPriority; }

private:
    UiSystem& ui_;
};

UiSystem::UiSystem(Scene& scene) : scene_(scene), raycaster_(std::make_unique<Raycaster>(*this)) {}

UiSystem::~UiSystem() {
    for (Canvas* canvas : canvases_) {
        canvas->registeredWith_ = nullptr;
    }
    if (auto* eventSystem = scene_.FindService<EventSystem>()) {
        eventSystem->RemoveRaycaster(*raycaster_);
    }
}

UiSystem& UiSystem::Install(Scene& scene) {
    UiSystem& ui = scene.AddService(std::make_unique<UiSystem>(scene));
    EventSystem* eventSystem = scene.FindService<EventSystem>();
    if (eventSystem == nullptr) {
        eventSystem = &EventSystem::Install(scene);
    }
    eventSystem->AddRaycaster(ui.raycaster());
    for (Canvas* canvas : scene.FindObjectsOfType<Canvas>()) {
        if (canvas->isActiveAndEnabled()) {
            ui.AddCanvas(*canvas);
        }
    }
    scene.AddFrameHook(FramePhase::Render, [&scene, &ui] {
        // A renderer that draws nothing (headless runs) needs no overlay: building it would load
        // sprites and glyphs for nobody. Hit tests read the element list, not the overlay.
        if (auto* renderer = scene.FindService<Renderer>(); renderer != nullptr && renderer->drawsPixels()) {
            ui.Draw(renderer->overlay());
        }
    });
    return ui;
}

IRaycaster& UiSystem::raycaster() {
    return *raycaster_;
}

void UiSystem::AddCanvas(Canvas& canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) {
        canvases_.push_back(&canvas);
        canvas.registeredWith_ = this;
    }
    drawList_.Invalidate();
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
    std::erase(canvases_, &canvas);
    canvas.registeredWith_ = nullptr;
    drawList_.Invalidate();
}

const std::vector<Canvas*>& UiSystem::canvasesInDrawOrder() const {
    return drawList_.CanvasesInDrawOrder(canvases_, screenSize());
}

glm::vec2 UiSystem::screenSize() const {
    if (const auto* screen = scene_.FindService<Screen>()) {
        return {static_cast<float>(screen->width()), static_cast<float>(screen->height())};
    }
    return {1080.0f, 2400.0f};
}

const std::vector<UiElement>& UiSystem::elements() const {
    return drawList_.Elements(canvases_, screenSize());
}

void UiSystem::ForEachElement(const std::function<void(const UiElement&)>& visit) const {
    for (const UiElement& element : elements()) {
        visit(element);
    }
}

const FontStack& UiSystem::fonts() {
    if (!fonts_) {
        fonts_ = LoadFontStack(fontSources_ ? *fontSources_
                                            : DefaultFontCandidates(scene_.application().systemLanguage()));
        if (fonts_->empty()) {
            scene_.log().Warning(
                "UI: no font could be loaded (install fonts-noto-cjk or fonts-dejavu-core); texts "
                "are not drawn");
        }
    }
    return *fonts_;
}

void UiSystem::Draw(OverlayBatch& overlay) {
    RenderWorld& world = RenderWorld::Of(scene_);
    const auto faces = [this]() -> const FontStack& { return fonts(); };
    const std::size_t glyphsBefore = atlas_.glyphCount();
    for (const UiElement& element : elements()) {
        UiDrawContext context{overlay, atlas_, faces, &world, element.canvasScale};
        element.graphic->Draw(context, element.toScreen, element.localRect);
    }
    atlas_.Flush();
    if (fonts_ && atlas_.glyphCount() != glyphsBefore) {
        // The new glyphs' outlines were read from the mapped font files (of a CJK collection, most
        // of a megabyte by the first screen); the atlas holds them now, and a frame that lays out
        // text again reads back only the few pages it needs.
        fonts_->DropResidentPages();
    }
}

std::vector<RaycastResult> UiSystem::HitsAt(glm::vec2 screenPoint) const {
    std::vector<RaycastResult> hits;
    for (const UiElement& element : elements()) {
        if (!element.graphic->raycastTarget() ||
            !element.toScreen.Apply(element.localRect).Contains(screenPoint)) {
            continue;
        }
        RaycastResult hit;
        hit.gameObject = &element.graphic->gameObject();
        hit.depth = element.depth;
        hit.sortingOrder = element.canvas->sortingOrder();
        hit.screenPosition = screenPoint;
        hit.worldPosition = glm::vec3(screenPoint, 0.0f);
        hit.worldNormal = glm::vec3(0.0f, 0.0f, -1.0f);
        hits.push_back(hit);
    }
    // Topmost first: later canvases and later graphics are drawn over earlier ones.
    std::reverse(hits.begin(), hits.end());
    return hits;
}

} // namespace Engine
