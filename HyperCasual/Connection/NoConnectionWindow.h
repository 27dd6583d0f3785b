#pragma once

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Engine/Core/Transform.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace Velkor::HyperCasual {

// An overlay that dims the game and says the connection is gone once the device has been offline for
// longer than a tolerance, and fades itself out when the connection is back. Built from the template
// "Velkor/Prefabs/NoConnectionWindow"; the system service drives it every frame and runs CoTryShow
// before a paced interstitial, so that no ad is tried while offline.
class NoConnectionWindow : public Engine::Behaviour {
public:
    static constexpr std::string_view templatePath = "Velkor/Prefabs/NoConnectionWindow";

    // Set on the template.
    Engine::Ref<Engine::Image> blackScreen;
    Engine::Ref<Engine::Image> icon;
    Engine::Ref<Engine::Transform> frameTransform; // its object being active is what "visible" means
    Engine::Ref<Engine::Text> text;
    float checkInterval = 1.0f;

    template <class V>
    void Fields(V& v) {
        v("blackScreen", blackScreen);
        v("icon", icon);
        v("frameTransform", frameTransform);
        v("text", text);
        v("checkInterval", checkInterval);
    }

    // An instance of the template under `parent`, keeping the template's local placement. Throws
    // std::runtime_error when the template is missing or has no NoConnectionWindow at its root.
    static NoConnectionWindow& Instantiate(Engine::Transform& parent);

    // Hides the window and fixes the tolerance (seconds offline before it may show).
    void ManualStart(std::int32_t torrelanceSeconds);
    // Every frame, with the system service's capped unscaled frame time.
    void ManualUpdate(float unscaledDeltaTime);
    bool Visible() const;
    // Shows the window when the device has been offline too long, then waits until it is gone.
    Engine::Routine CoTryShow();

    // The message for a system language ("Chinese", "ChineseSimplified", "Japanese", anything else).
    static std::string MessageFor(std::string_view systemLanguage);

    float AnimCurrent() const { return animCurrent_; }
    float Disconnection() const { return disconnection_; }

private:
    bool TryShow();
    void Show();
    void ApplyAnimation();
    bool Online() const;

    float animGoal_ = 0.0f;
    float animCurrent_ = 0.0f;
    float disconnection_ = 0.0f;
    float torrelanceSeconds_ = std::numeric_limits<float>::max();
    float checkTimer_ = 0.0f;
};

} // namespace Velkor::HyperCasual
