#pragma once

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"

#include <memory>
#include <string>

namespace Velkor::HyperCasual {

// The level-complete overlay: a badge, a glow behind it and a jingle. Shown with animation, the badge
// grows from nothing to full size while the glow grows past full size and fades out. Every movement is
// an exponential approach, so it looks the same at any frame rate: after t seconds the badge's scale
// is 1 - e^(-mainScaleSpeed t), the glow's backMaxScale (1 - e^(-backScaleSpeed t)) and its opacity
// e^(-backAlphaDecaySpeed t). An optional caption (a game's own line, such as the level it was) shows
// with the badge and grows with it; a panel without one, or with empty text, shows only the badge.
class LevelComplete : public Engine::Behaviour {
public:
    // Run ManualUpdate every frame by itself; otherwise an owner calls it.
    bool autoUpdate = true;
    bool animationEnabled = true;
    float mainScaleSpeed = 16.0f;
    float backScaleSpeed = 12.0f;
    float backMaxScale = 1.2f;
    float backAlphaDecaySpeed = 4.0f;
    Engine::Ref<Engine::Image> back;
    Engine::Ref<Engine::Image> main;
    Engine::Ref<Engine::AudioSource> AudioSource;
    std::shared_ptr<const Engine::AudioClip> LevelCompleteClip;
    Engine::Ref<Engine::Text> caption;

    // The caption's text for the next Show and after; the panel keeps it until set again.
    void SetCaption(std::string text);
    void Show();
    void Hide();
    void ManualUpdate(float deltaTime);
    void SetEnableAnimation(bool enabled) { animationEnabled = enabled; }

    void Start() override { Hide(); }
    void Update() override;

    template <class V>
    void Fields(V& v) {
        v("autoUpdate", autoUpdate);
        v("animationEnabled", animationEnabled);
        v("mainScaleSpeed", mainScaleSpeed);
        v("backScaleSpeed", backScaleSpeed);
        v("backMaxScale", backMaxScale);
        v("backAlphaDecaySpeed", backAlphaDecaySpeed);
        v("back", back);
        v("main", main);
        v("AudioSource", AudioSource);
        v("LevelCompleteClip", LevelCompleteClip);
        v("caption", caption);
    }

private:
    void ScaleCaptionWithBadge();
};

} // namespace Velkor::HyperCasual
