/*
 * Turns pointer events into clicks and keeps the target graphic's tint in step with the button's
 * state. Changes set the interactable and pressed flags first and then call UpdateTint, which
 * works from those flags alone. Listeners run on the click event, not on the release.
 */
#include "Engine/UI/Button.h"

#include "Engine/Core/GameObject.h"

namespace Engine {

void Button::ButtonClickedEvent::Invoke() const {
    // A listener may add or remove listeners: run the ones there were at the click.
    const auto listeners = listeners_;
    for (const auto& listener : listeners) {
        // Calling an empty std::function would throw and skip the listeners after it.
        if (listener) {
            listener();
        }
    }
}

void Button::Awake() {
    // A graphic that was already assigned is kept.
    if (!targetGraphic_) {
        targetGraphic_ = gameObject().GetComponent<Graphic>();
    }
    UpdateTint();
}

void Button::SetInteractable(bool interactable) {
    interactable_ = interactable;
    if (!interactable_) {
        pressed_ = false;
    }
    UpdateTint();
}

void Button::SetTargetGraphic(Graphic* graphic) {
    // The old graphic gets its plain tint back, or it would stay dimmed with no button to restore
    // it.
    if (Graphic* old = targetGraphic_.get()) {
        old->SetTint(Color(1.0f));
    }
    targetGraphic_ = graphic;
    UpdateTint();
}

void Button::OnDisable() {
    pressed_ = false;
    if (Graphic* graphic = targetGraphic_.get()) {
        graphic->SetTint(Color(1.0f));
    }
}

void Button::OnPointerDown(const PointerEventData& eventData) {
    if (interactable_ && eventData.button == InputButton::Left) {
        pressed_ = true;
        UpdateTint();
    }
}

void Button::OnPointerUp(const PointerEventData& eventData) {
    // Not tied to interactable_: a release ends the press in either case.
    if (eventData.button == InputButton::Left) {
        pressed_ = false;
        UpdateTint();
    }
}

void Button::OnPointerClick(const PointerEventData& eventData) {
    if (interactable_ && isActiveAndEnabled() && eventData.button == InputButton::Left) {
        onClick_.Invoke();
    }
}

void Button::UpdateTint() {
    if (Graphic* graphic = targetGraphic_.get()) {
        graphic->SetTint(!interactable_ ? kDisabledTint : (pressed_ ? kPressedTint : Color(1.0f)));
    }
}

} // namespace Engine
