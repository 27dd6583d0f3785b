/*
 * Works out a canvas's scale and size for a given screen, and enters the canvas in the scene's
 * UiSystem while it is enabled. Both disabling and destruction take it out again, so the system
 * keeps no pointer to a dead canvas.
 */
#include "Engine/UI/Canvas.h"

#include "Engine/Core/Scene.h"
#include "Engine/UI/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace Engine {

Canvas::~Canvas() {
    if (registeredWith_ != nullptr) {
        registeredWith_->RemoveCanvas(*this);
    }
}

float Canvas::ScaleFactor(glm::vec2 screenSize) const {
    if (!scaleWithScreenSize_ || referenceResolution_.x <= 0.0f || referenceResolution_.y <= 0.0f ||
        screenSize.x <= 0.0f || screenSize.y <= 0.0f) {
        return 1.0f;
    }
    // Blending logarithms gives the geometric mean: at reference 1080x2400, screen 2160x2400 and
    // match 0.5, the logs 1 and 0 blend to 0.5, a scale of about 1.41.
    const float logWidth = std::log2(screenSize.x / referenceResolution_.x);
    const float logHeight = std::log2(screenSize.y / referenceResolution_.y);
    const float match = std::clamp(matchWidthOrHeight_, 0.0f, 1.0f);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

UiRect Canvas::Rect(glm::vec2 screenSize) const {
    return {glm::vec2(0.0f), screenSize / ScaleFactor(screenSize)};
}

void Canvas::OnEnable() {
    if (auto* ui = scene().FindService<UiSystem>()) {
        ui->AddCanvas(*this);
    }
}

void Canvas::OnDisable() {
    if (registeredWith_ != nullptr) {
        registeredWith_->RemoveCanvas(*this);
    }
}

} // namespace Engine
