#pragma once

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "HyperCasual/Ui/InstructionGesture.h"

#include <glm/vec2.hpp>

namespace Velkor::HyperCasual {

// A first-play instruction over the game: an animated hand acting out the game's gesture at a point
// on the screen the game chooses, and a line saying what to do in the system language. It sits on
// an object of a canvas that stays active; the hand and the line are its children, switched on and
// off with it. None of its graphics takes presses, so the game under it gets every touch.
class Instruction : public Engine::Behaviour {
public:
    // Run ManualUpdate every frame by itself; otherwise an owner calls it.
    bool autoUpdate = true;
    // The hand, anchored at the canvas's bottom-left corner: it is moved to the point shown.
    Engine::Ref<Engine::RectTransform> hand;
    Engine::Ref<Engine::Image> ring;
    Engine::Ref<Engine::Text> label;
    // What PointAt falls back to before a point is given: a fraction of the screen.
    glm::vec2 defaultPoint{0.5f, 0.65f};

    // Shows the overlay acting out `gesture`, from the start of its loop, with the line in the
    // application's system language.
    void Show(InstructionGesture gesture);
    void Hide();
    bool visible() const { return visible_; }
    InstructionGesture gesture() const { return gesture_; }

    // Puts the fingertip at a screen point: pixels of the output resolution, origin bottom-left.
    void PointAt(glm::vec2 screenPoint);
    void ManualUpdate(float deltaTime);

    void Start() override;
    void Update() override;

    template <class V>
    void Fields(V& v) {
        v("autoUpdate", autoUpdate);
        v("hand", hand);
        v("ring", ring);
        v("label", label);
        v("defaultPoint", defaultPoint);
    }

private:
    void SetPartsActive(bool active);
    void ApplyPose();

    bool visible_ = false;
    InstructionGesture gesture_ = InstructionGesture::Hold;
    float time_ = 0.0f;
};

} // namespace Velkor::HyperCasual
