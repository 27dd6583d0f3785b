/*
 * Plays the instruction overlay from two pieces of state, the gesture and the time since it was
 * shown. Show resets both and switches the parts on, ManualUpdate advances the time while visible,
 * and ApplyPose turns them into scales and ring opacity.
 */
#include "HyperCasual/Ui/Instruction.h"

#include "Engine/Core/Application.h"
#include "Engine/Core/Scene.h"
#include "Engine/Platform/Screen.h"
#include "Engine/UI/Canvas.h"

#include <string>

namespace Velkor::HyperCasual {

void Instruction::Start() {
    // A Show made before Start is respected: the parts are switched off only when nothing is being
    // shown.
    if (!visible_) {
        SetPartsActive(false);
    }
}

void Instruction::Update() {
    if (autoUpdate) {
        ManualUpdate(scene().time().unscaledDeltaTime());
    }
}

void Instruction::Show(InstructionGesture gesture) {
    gesture_ = gesture;
    time_ = 0.0f;
    visible_ = true;
    if (Engine::Text* line = label.get()) {
        line->SetText(std::string(InstructionLine(gesture, scene().application().systemLanguage())));
    }
    SetPartsActive(true);
    // Posing at once replaces the scales and opacity left over from an earlier showing.
    ApplyPose();
}

void Instruction::Hide() {
    visible_ = false;
    SetPartsActive(false);
}

void Instruction::PointAt(glm::vec2 screenPoint) {
    Engine::RectTransform* placed = hand.get();
    if (placed == nullptr) {
        return;
    }
    glm::vec2 screenSize(1080.0f, 2400.0f);
    if (const auto* screen = scene().FindService<Engine::Screen>()) {
        screenSize = {static_cast<float>(screen->width()), static_cast<float>(screen->height())};
    }
    const auto* canvas = gameObject().GetComponentInParent<Engine::Canvas>();
    const float scale = canvas != nullptr ? canvas->ScaleFactor(screenSize) : 1.0f;
    // With both anchors at zero the position counts from the bottom-left corner. Dividing by the
    // canvas scale turns pixels into canvas units: at scale 2, (540, 1200) becomes (270, 600).
    placed->SetAnchorMin(glm::vec2(0.0f));
    placed->SetAnchorMax(glm::vec2(0.0f));
    placed->SetAnchoredPosition(screenPoint / scale);
}

void Instruction::ManualUpdate(float deltaTime) {
    if (!visible_) {
        return;
    }
    time_ += deltaTime;
    ApplyPose();
}

void Instruction::SetPartsActive(bool active) {
    if (hand) {
        hand->gameObject().SetActive(active);
    }
    if (label) {
        // The line may sit on a backing panel: the panel goes with it.
        Engine::Transform* parent = label->transform().parent();
        // A label directly under this object is switched by itself, since switching its parent
        // would deactivate the Instruction's own object.
        Engine::GameObject& shown =
            parent != nullptr && parent != &transform() ? parent->gameObject() : label->gameObject();
        shown.SetActive(active);
    }
}

void Instruction::ApplyPose() {
    const InstructionPose pose = InstructionPoseAt(gesture_, time_);
    if (hand) {
        hand->transform().SetLocalScale(glm::vec3(pose.handScale, pose.handScale, 1.0f));
    }
    if (Engine::Image* pulse = ring.get()) {
        pulse->transform().SetLocalScale(glm::vec3(pose.ringScale, pose.ringScale, 1.0f));
        Engine::Color color = pulse->color();
        color.a = pose.ringAlpha;
        pulse->SetColor(color);
    }
}

} // namespace Velkor::HyperCasual
