/*
 * Builds a rating card on a canvas of its own and passes each press to onClose: a count from 1 to
 * 5 for a star, or no value for "Not now". A press does not close the view; its owner does that by
 * destroying it, which hides and destroys the object tree. The root and the buttons are looked up
 * through references at each use, and a lookup that yields null is skipped.
 */
#include "Sdk/Review/RatingDialogView.h"

#include "Engine/Core/Scene.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Image.h"
#include "Sdk/Screens/ScreenBuilder.h"

namespace Sdk {

namespace {
std::optional<Engine::UiRect> RectOf(const Engine::Scene& scene, const Engine::Ref<Engine::Button>& button) {
    const Engine::Button* pressed = button.get();
    if (pressed == nullptr || pressed->targetGraphic() == nullptr) {
        return std::nullopt;
    }
    return ScreenRectOf(scene, *pressed->targetGraphic());
}
} // namespace

RatingDialogView::RatingDialogView(Engine::Scene& scene, const std::string& appName,
                                   std::function<void(std::optional<std::int32_t>)> onClose)
    : scene_(scene) {
    Engine::Canvas& canvas = CreateScreenCanvas(scene, "LocalReview.Dialog", kReviewScreenSortingOrder);
    // The whole dialog hangs under this object, so the destructor needs to destroy only the root.
    root_ = &canvas.gameObject();
    // The dimmed screen takes every press the card does not, as a system dialog would.
    Engine::Image& dim =
        AddPanel(canvas.transform(), "Dim", FillParent(), Engine::Color(0.0f, 0.0f, 0.0f, 0.45f));
    Engine::Image& card =
        AddPanel(dim.transform(), "Card", AnchoredBox({0.5f, 0.5f}, {0.0f, 0.0f}, {940.0f, 640.0f}),
                 Engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
    const Engine::Color dark(0.13f, 0.13f, 0.13f, 1.0f);
    AddLabel(card.transform(), "Title", AnchoredBox({0.5f, 1.0f}, {0.0f, -40.0f}, {860.0f, 110.0f}),
             "Enjoying " + appName + "?", 60, dark);
    AddLabel(card.transform(), "Prompt", AnchoredBox({0.5f, 1.0f}, {0.0f, -150.0f}, {860.0f, 80.0f}),
             "Tap a star to rate it on the store.", 40, Engine::Color(0.35f, 0.35f, 0.35f, 1.0f));
    for (std::int32_t i = 0; i < 5; ++i) {
        // Centres the row on the card: i = 0 gives -320, i = 2 gives 0 and i = 4 gives 320. Stars
        // 140 wide at steps of 160 leave gaps of 20.
        const float x = (static_cast<float>(i) - 2.0f) * 160.0f;
        // The handler copies onClose, because the constructor's parameter is gone by the time a
        // star is pressed.
        stars_[static_cast<std::size_t>(i)] = &AddButton(
            card.transform(), "Star" + std::to_string(i + 1),
            AnchoredBox({0.5f, 0.5f}, {x, -10.0f}, {140.0f, 140.0f}),
            Engine::Color(0.98f, 0.75f, 0.15f, 1.0f), "\xE2\x98\x85", 90, [onClose, i] { onClose(i + 1); });
    }
    notNow_ = &AddButton(
        card.transform(), "NotNow", AnchoredBox({0.5f, 0.0f}, {0.0f, 40.0f}, {360.0f, 120.0f}),
        Engine::Color(0.25f, 0.45f, 0.85f, 1.0f), "Not now", 44, [onClose] { onClose(std::nullopt); });
}

RatingDialogView::~RatingDialogView() {
    if (Engine::GameObject* root = root_.get()) {
        // Hides the dialog at once, since the destruction itself is deferred; the button whose
        // callback led here may still be running.
        root->SetActive(false);
        scene_.Destroy(*root);
    }
}

std::optional<Engine::UiRect> RatingDialogView::NotNowButtonScreenRect() const {
    return RectOf(scene_, notNow_);
}

std::optional<Engine::UiRect> RatingDialogView::StarButtonScreenRect(std::int32_t stars) const {
    // Checked before the cast to an unsigned index, where 0 stars would turn into a huge value.
    if (stars < 1 || stars > 5) {
        return std::nullopt;
    }
    return RectOf(scene_, stars_[static_cast<std::size_t>(stars - 1)]);
}

} // namespace Sdk
