/*
 * Pairs each pointer's press with its click by press time, and reports only clicks whose press was
 * recorded here.
 */
#include "Sdk/Screens/PressArea.h"

namespace Sdk {

void PressArea::OnPointerDown(const Engine::PointerEventData& eventData) {
    if (eventData.button == Engine::InputButton::Left && eventData.pressTime >= acceptsFrom_) {
        pressesBegun_[eventData.pointerId] = eventData.pressTime;
    }
}

void PressArea::OnPointerClick(const Engine::PointerEventData& eventData) {
    const auto begun = pressesBegun_.find(eventData.pointerId);
    if (begun == pressesBegun_.end()) {
        return;
    }
    const bool sameGesture = begun->second == eventData.pressTime;
    // Erased before the callback runs, so one press reports at most once.
    pressesBegun_.erase(begun);
    if (sameGesture && onPress) {
        onPress();
    }
}

} // namespace Sdk
