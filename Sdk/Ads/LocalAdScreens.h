#pragma once

#include "Engine/Core/Ref.h"
#include "Engine/Render/Color.h"
#include "Engine/UI/RectLayout.h"
#include "Sdk/Ads/AdMediation.h"

#include <functional>
#include <optional>
#include <string>

namespace Engine {
class Button;
class GameObject;
class Image;
class Scene;
class Text;
} // namespace Engine

namespace Sdk {

// The screens of the local mediation service, built from the engine's UI on canvases of their own over
// the game. Each view owns its objects and destroys them with itself. Presses reach the callbacks
// through real UI elements, so a test or the autoplay bot presses them exactly as a player would.

// A full-screen test ad: a body that reports presses, a countdown, and a close button that appears
// when the ad allows closing. The body ignores presses that begin in the ad's first
// kIgnorePressesFor seconds: a finger tapping the game just then meant the game, not the ad.
class FullScreenAdView {
public:
    static constexpr double kIgnorePressesFor = 0.5;

    FullScreenAdView(Engine::Scene& scene, const AdInfo& info, std::function<void()> onBodyPress,
                     std::function<void()> onClose);
    ~FullScreenAdView();
    FullScreenAdView(const FullScreenAdView&) = delete;
    FullScreenAdView& operator=(const FullScreenAdView&) = delete;

    // The countdown line: seconds until the ad ends (or until the reward for a rewarded ad).
    void SetRemaining(double seconds);
    void SetRewardEarned();
    void ShowCloseButton();
    bool closeButtonShown() const { return closeShown_; }

    std::optional<Engine::UiRect> CloseButtonScreenRect() const;
    std::optional<Engine::UiRect> BodyScreenRect() const;

private:
    Engine::Scene& scene_;
    AdFormat format_;
    Engine::Ref<Engine::GameObject> root_;
    Engine::Ref<Engine::Image> body_;
    Engine::Ref<Engine::Text> countdown_;
    Engine::Ref<Engine::Button> close_;
    bool closeShown_ = false;
};

// The banner strip at the top or bottom of the screen. Only a press that began on the strip is one on
// the banner: a finger that slides onto it from the game is still playing.
class BannerView {
public:
    BannerView(Engine::Scene& scene, BannerPosition position, std::function<void()> onPress);
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    void SetBackground(Engine::Color color);
    void SetCaption(std::string caption);
    void SetVisible(bool visible);

    std::optional<Engine::UiRect> ScreenRect() const;

private:
    Engine::Scene& scene_;
    Engine::Ref<Engine::GameObject> root_;
    Engine::Ref<Engine::Image> strip_;
    Engine::Ref<Engine::Text> caption_;
};

// A debugger screen: a title, a listing and a close button.
class DebuggerView {
public:
    DebuggerView(Engine::Scene& scene, std::string title, std::function<void()> onClose);
    ~DebuggerView();
    DebuggerView(const DebuggerView&) = delete;
    DebuggerView& operator=(const DebuggerView&) = delete;

    void SetListing(std::string listing);
    const std::string& listing() const { return listing_; }

    std::optional<Engine::UiRect> CloseButtonScreenRect() const;

private:
    Engine::Scene& scene_;
    Engine::Ref<Engine::GameObject> root_;
    Engine::Ref<Engine::Text> text_;
    Engine::Ref<Engine::Button> close_;
    std::string listing_;
};

} // namespace Sdk
