#pragma once

#include "Engine/Input/IRaycaster.h"
#include "Engine/UI/FontStack.h"
#include "Engine/UI/GlyphAtlas.h"
#include "Engine/UI/RectLayout.h"
#include "Engine/UI/UiDrawList.h"

#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <vector>

namespace Engine {

class Canvas;
class Graphic;
class OverlayBatch;
class Scene;

// The UI of a scene (a service): its canvases, their drawing into the renderer's overlay and the
// UI's ray caster. Install it once; from then on every enabled canvas is drawn each frame in the
// render phase, before the renderer draws the overlay (unless the renderer draws nothing), and
// presses over its graphics go to them ahead of everything else in the scene.
class UiSystem {
public:
    explicit UiSystem(Scene& scene);
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // Adds the UI to `scene`: the service, its ray caster in the event system (installed too when
    // missing) and a render-phase step that fills the renderer's overlay, when the scene has a renderer.
    static UiSystem& Install(Scene& scene);

    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    // Enabled canvases in drawing order: sorting order, then the order they were enabled.
    const std::vector<Canvas*>& canvasesInDrawOrder() const;

    // The screen the UI is laid out on, in output pixels (the Screen service's current resolution).
    glm::vec2 screenSize() const;

    // Every active, enabled graphic of every enabled canvas, in drawing order. Kept between frames
    // and brought up to date here (see UiDrawList); valid until the scene next changes.
    const std::vector<UiElement>& elements() const;
    void ForEachElement(const std::function<void(const UiElement&)>& visit) const;
    // Draws all canvases into `overlay` and uploads new glyphs.
    void Draw(OverlayBatch& overlay);
    // The UI's hits at a screen point, topmost first (what its ray caster reports).
    std::vector<RaycastResult> HitsAt(glm::vec2 screenPoint) const;

    IRaycaster& raycaster();

    // The text faces, from the font sources (by default Debian's fonts for the system language),
    // each opened when first needed.
    const FontStack& fonts();
    void SetFonts(FontStack fonts) { fonts_ = std::move(fonts); }
    // The one list the text faces come from, in the order they are tried; a build that packs its
    // own fonts (the web's) passes them here. Takes effect at the next fonts().
    void SetFontSources(std::vector<FontCandidate> sources) {
        fontSources_ = std::move(sources);
        fonts_.reset();
    }
    GlyphAtlas& atlas() { return atlas_; }

private:
    class Raycaster;

    Scene& scene_;
    std::vector<Canvas*> canvases_; // in the order they were enabled
    mutable UiDrawList drawList_;
    std::unique_ptr<Raycaster> raycaster_;
    std::optional<std::vector<FontCandidate>> fontSources_;
    std::optional<FontStack> fonts_;
    GlyphAtlas atlas_;
};

} // namespace Engine
