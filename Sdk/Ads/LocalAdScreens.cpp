/*
 * Builds the ad and debugger screens as canvases of UI elements in the scene and keeps references
 * to the few elements needed later. Each constructor creates the canvas and its children and hands
 * the caller's callbacks to press areas and buttons; the setters then change text, colour or
 * visibility, and the destructor destroys the root. The elements live in the scene, so every
 * reference is checked for null before use, while the scene itself must outlive the views. No view
 * counts time down or closes itself: its owner does both.
 */
#include "Sdk/Ads/LocalAdScreens.h"

#include "Engine/Core/Scene.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"
#include "Sdk/Screens/PressArea.h"
#include "Sdk/Screens/ScreenBuilder.h"

#include <cmath>
#include <fmt/format.h>

namespace Sdk {

namespace {
const Engine::Color kAdBackground{0.09f, 0.10f, 0.14f, 1.0f};
const Engine::Color kAdAccent{0.20f, 0.55f, 0.95f, 1.0f};
const Engine::Color kTextLight{0.95f, 0.95f, 0.95f, 1.0f};
const Engine::Color kTextDim{0.70f, 0.72f, 0.78f, 1.0f};
const Engine::Color kTextDark{0.12f, 0.12f, 0.12f, 1.0f};

void DestroyRoot(Engine::Scene& scene, const Engine::Ref<Engine::GameObject>& root) {
    if (Engine::GameObject* object = root.get()) {
        // Deactivated at once so it neither draws nor takes presses for the rest of the frame.
        object->SetActive(false);
        scene.Destroy(*object);
    }
}

// Accepts null, so callers can pass the result of a reference's get() unchecked and get no
// rectangle when the element is gone.
std::optional<Engine::UiRect> RectOf(const Engine::Scene& scene, const Engine::Graphic* graphic) {
    return graphic != nullptr ? ScreenRectOf(scene, *graphic) : std::nullopt;
}
} // namespace

FullScreenAdView::FullScreenAdView(Engine::Scene& scene, const AdInfo& info,
                                   std::function<void()> onBodyPress, std::function<void()> onClose)
    : scene_(scene), format_(info.format) {
    // One above the sorting order BannerView uses, so the two canvases never share an order when a
    // banner is up during a full-screen ad.
    Engine::Canvas& canvas = CreateScreenCanvas(scene, "LocalAd." + std::string(AdFormatName(info.format)),
                                                kAdScreenSortingOrder + 1);
    root_ = &canvas.gameObject();
    Engine::Image& body = AddPanel(canvas.transform(), "Body", FillParent(), kAdBackground);
    PressArea& pressArea = body.gameObject().AddComponent<PressArea>();
    pressArea.onPress = std::move(onBodyPress);
    // Unscaled time, so a changed game time scale doesn't stretch or shrink the window: an ad
    // built at 12.0 ignores presses that begin before 12.5.
    pressArea.IgnorePressesBefore(scene.time().unscaledTime() + kIgnorePressesFor);
    body_ = &body;
    const bool rewarded = info.format == AdFormat::Rewarded;
    AddLabel(body.transform(), "Title", AnchoredBox({0.5f, 0.5f}, {0.0f, 260.0f}, {1000.0f, 200.0f}),
             rewarded ? "Test rewarded ad" : "Test interstitial", 84, kTextLight);
    AddLabel(body.transform(), "Network", AnchoredBox({0.5f, 0.5f}, {0.0f, 80.0f}, {1000.0f, 120.0f}),
             info.networkName + "\n" + info.adUnitIdentifier, 44, kTextDim);
    // Shares its box with the "Call" label below; move or resize both together.
    AddPanel(body.transform(), "Banner", AnchoredBox({0.5f, 0.5f}, {0.0f, -200.0f}, {760.0f, 220.0f}),
             kAdAccent);
    AddLabel(body.transform(), "Call", AnchoredBox({0.5f, 0.5f}, {0.0f, -200.0f}, {760.0f, 220.0f}),
             "Tap anywhere to visit the advertiser", 40, kTextLight);
    countdown_ =
        &AddLabel(body.transform(), "Countdown", AnchoredBox({0.0f, 1.0f}, {60.0f, -60.0f}, {700.0f, 120.0f}),
                  "", 44, kTextLight, Engine::TextAnchor::MiddleLeft);
    Engine::Button& close =
        AddButton(body.transform(), "Close", AnchoredBox({1.0f, 1.0f}, {-50.0f, -50.0f}, {140.0f, 140.0f}),
                  Engine::Color(0.0f, 0.0f, 0.0f, 0.6f), "\xC3\x97", 80, std::move(onClose));
    // Created with the rest but inactive, so there is nothing to press until ShowCloseButton
    // activates it.
    close.gameObject().SetActive(false);
    close_ = &close;
}

FullScreenAdView::~FullScreenAdView() {
    DestroyRoot(scene_, root_);
}

// Rounds up, so the count reaches 0 only when the time is really over: 2.1 shows 3, 2.0 shows 2,
// 0.2 still shows 1. Negative values are clamped to 0. At 0 an interstitial changes to its
// finished text, while a rewarded ad reads "Reward in 0" until SetRewardEarned replaces it; a
// later SetRemaining would overwrite that text again.
void FullScreenAdView::SetRemaining(double seconds) {
    if (Engine::Text* text = countdown_.get()) {
        const auto whole = static_cast<int>(std::ceil(std::max(seconds, 0.0)));
        if (format_ == AdFormat::Rewarded) {
            text->SetText(fmt::format("Reward in {}", whole));
        } else {
            text->SetText(whole > 0 ? fmt::format("Ad ends in {}", whole) : std::string("Ad finished"));
        }
    }
}

void FullScreenAdView::SetRewardEarned() {
    if (Engine::Text* text = countdown_.get()) {
        text->SetText("Reward earned");
    }
}

// One-way: nothing hides the button again, and repeated calls change nothing.
void FullScreenAdView::ShowCloseButton() {
    closeShown_ = true;
    if (Engine::Button* close = close_.get()) {
        close->gameObject().SetActive(true);
    }
}

std::optional<Engine::UiRect> FullScreenAdView::CloseButtonScreenRect() const {
    const Engine::Button* close = close_.get();
    return close != nullptr ? RectOf(scene_, close->targetGraphic()) : std::nullopt;
}

std::optional<Engine::UiRect> FullScreenAdView::BodyScreenRect() const {
    return RectOf(scene_, body_.get());
}

BannerView::BannerView(Engine::Scene& scene, BannerPosition position, std::function<void()> onPress)
    : scene_(scene) {
    Engine::Canvas& canvas = CreateScreenCanvas(scene, "LocalAd.Banner", kAdScreenSortingOrder);
    root_ = &canvas.gameObject();
    // Used for both anchors and the pivot, so the strip sits against its edge and extends inwards:
    // with y = 1 its top edge is on the screen's top, with y = 0 its bottom edge is on the bottom.
    const float y = position == BannerPosition::TopCenter ? 1.0f : 0.0f;
    Engine::RectLayout layout;
    layout.anchorMin = {0.0f, y};
    layout.anchorMax = {1.0f, y};
    layout.pivot = {0.5f, y};
    // Zero width on top of anchors running from 0 to 1 means the full width of the canvas; the
    // height is a fixed 150.
    layout.sizeDelta = {0.0f, 150.0f};
    Engine::Image& strip =
        AddPanel(canvas.transform(), "Strip", layout, Engine::Color(0.0f, 0.0f, 0.0f, 0.0f));
    strip.gameObject().AddComponent<PressArea>().onPress = std::move(onPress);
    strip_ = &strip;
    caption_ = &AddLabel(strip.transform(), "Caption", FillParent(), "", 40, kTextDark);
    // Starts hidden, so the owner can set colour and caption before the first SetVisible(true).
    SetVisible(false);
}

BannerView::~BannerView() {
    DestroyRoot(scene_, root_);
}

void BannerView::SetBackground(Engine::Color color) {
    if (Engine::Image* strip = strip_.get()) {
        strip->SetColor(color);
    }
}

void BannerView::SetCaption(std::string caption) {
    if (Engine::Text* text = caption_.get()) {
        text->SetText(std::move(caption));
    }
}

// Switches the root, so the strip, its caption and its press area go on and off together.
void BannerView::SetVisible(bool visible) {
    if (Engine::GameObject* root = root_.get()) {
        root->SetActive(visible);
    }
}

std::optional<Engine::UiRect> BannerView::ScreenRect() const {
    return RectOf(scene_, strip_.get());
}

DebuggerView::DebuggerView(Engine::Scene& scene, std::string title, std::function<void()> onClose)
    : scene_(scene) {
    // Copies the title for the canvas name; this has to come before the title is moved into the
    // label below.
    Engine::Canvas& canvas = CreateScreenCanvas(scene, "LocalAd." + title, kDebuggerScreenSortingOrder);
    root_ = &canvas.gameObject();
    Engine::Image& page =
        AddPanel(canvas.transform(), "Page", FillParent(), Engine::Color(0.97f, 0.97f, 0.97f, 1.0f));
    Engine::Image& bar = AddPanel(page.transform(), "Bar",
                                  AnchoredBox({0.5f, 1.0f}, {0.0f, 0.0f}, {1080.0f, 180.0f}), kAdAccent);
    AddLabel(bar.transform(), "Title", AnchoredBox({0.0f, 0.5f}, {50.0f, 0.0f}, {800.0f, 160.0f}),
             std::move(title), 56, kTextLight, Engine::TextAnchor::MiddleLeft);
    close_ = &AddButton(bar.transform(), "Close", AnchoredBox({1.0f, 0.5f}, {-30.0f, 0.0f}, {220.0f, 120.0f}),
                        Engine::Color(0.0f, 0.0f, 0.0f, 0.3f), "Close", 44, std::move(onClose));
    Engine::RectLayout listingLayout = FillParent();
    // With a centred pivot, the 300 taken off the height leaves 150 above and below, and the shift
    // of 110 makes that 260 above and 40 below. The listing so starts 80 under the 180-high bar.
    listingLayout.anchoredPosition = {0.0f, -110.0f};
    listingLayout.sizeDelta = {-100.0f, -300.0f};
    text_ = &AddLabel(page.transform(), "Listing", listingLayout, "", 38, kTextDark,
                      Engine::TextAnchor::UpperLeft);
}

DebuggerView::~DebuggerView() {
    DestroyRoot(scene_, root_);
}

void DebuggerView::SetListing(std::string listing) {
    // The owner can pass a fresh listing as often as it likes; the label is touched only when the
    // text differs.
    if (listing == listing_) {
        return;
    }
    listing_ = std::move(listing);
    if (Engine::Text* text = text_.get()) {
        text->SetText(listing_);
    }
}

std::optional<Engine::UiRect> DebuggerView::CloseButtonScreenRect() const {
    const Engine::Button* close = close_.get();
    return close != nullptr ? RectOf(scene_, close->targetGraphic()) : std::nullopt;
}

} // namespace Sdk
