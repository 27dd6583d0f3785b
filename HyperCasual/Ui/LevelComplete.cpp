/*
 * Shows, animates and hides the level-complete panel. Show sets the starting look and ManualUpdate
 * moves it a step towards its targets. The images themselves hold the animation state: each step
 * reads scale and opacity back from them, and an enabled main image marks the panel as showing.
 * Unset references are skipped, but without main nothing animates.
 */
#include "HyperCasual/Ui/LevelComplete.h"

#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Scene.h"
#include "Engine/UI/Image.h"
#include "HyperCasual/Sound/EffectPlayer.h"

#include <cmath>
#include <utility>

namespace Velkor::HyperCasual {

namespace {
constexpr Engine::Color opaqueWhite{1.0f, 1.0f, 1.0f, 1.0f};

void SetUniformScale(Engine::Image& image, float scale) {
    image.transform().SetLocalScale(glm::vec3(scale));
}

// How far an exponential approach at `rate` per second closes the gap in `deltaTime`.
float Approach(float rate, float deltaTime) {
    // Steps combine exactly: two of 1/120 s leave the same gap as one of 1/60 s. At rate 16, a
    // step of 1/60 s closes about 23% of it.
    return 1.0f - std::exp(-rate * deltaTime);
}
} // namespace

void LevelComplete::SetCaption(std::string text) {
    if (caption) {
        caption->SetText(std::move(text));
    }
}

void LevelComplete::Show() {
    if (main) {
        main->SetEnabled(true);
        main->SetColor(opaqueWhite);
    }
    if (back) {
        back->SetColor(opaqueWhite);
    }
    if (animationEnabled) {
        if (main) {
            SetUniformScale(*main, 0.0f);
        }
        if (back) {
            SetUniformScale(*back, 0.0f);
            back->SetEnabled(true);
        }
    } else {
        if (back) {
            // The glow stays off here, because without animation ManualUpdate returns early and
            // would never fade it.
            back->SetEnabled(false);
        }
        if (main) {
            SetUniformScale(*main, 1.0f);
        }
    }
    if (caption) {
        caption->SetEnabled(!caption->text().empty());
        // This follows the badge's own scaling above, so an animated caption also starts at zero.
        ScaleCaptionWithBadge();
    }
    if (AudioSource && LevelCompleteClip) {
        EffectPlayer::PlayOneShot(AudioSource.get(), LevelCompleteClip);
    }
}

void LevelComplete::Hide() {
    if (main) {
        main->SetEnabled(false);
    }
    if (back) {
        back->SetEnabled(false);
    }
    if (caption) {
        caption->SetEnabled(false);
    }
}

void LevelComplete::ScaleCaptionWithBadge() {
    if (caption && main) {
        caption->transform().SetLocalScale(glm::vec3(main->transform().localScale().x));
    }
}

void LevelComplete::Update() {
    if (autoUpdate) {
        ManualUpdate(scene().time().deltaTime());
    }
}

void LevelComplete::ManualUpdate(float deltaTime) {
    if (!main || !main->enabled() || !animationEnabled) {
        return;
    }
    const float badge = main->transform().localScale().x;
    SetUniformScale(*main, badge + (1.0f - badge) * Approach(mainScaleSpeed, deltaTime));
    // Copied after the badge has moved, so the two match within the same frame.
    ScaleCaptionWithBadge();
    if (!back) {
        return;
    }
    const float glow = back->transform().localScale().x;
    SetUniformScale(*back, glow + (backMaxScale - glow) * Approach(backScaleSpeed, deltaTime));
    const float alpha = back->color().a * std::exp(-backAlphaDecaySpeed * deltaTime);
    back->SetColor({1.0f, 1.0f, 1.0f, alpha});
}

} // namespace Velkor::HyperCasual
