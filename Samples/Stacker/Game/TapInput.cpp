/*
 * Queues presses as a count, from which each successful TakeTap removes one.
 */
#include "Samples/Stacker/Game/TapInput.h"

namespace Stacker {

void TapInput::OnPointerDown(const Engine::PointerEventData&) {
    ++pending_;
}

bool TapInput::TakeTap() {
    if (pending_ == 0) {
        return false;
    }
    --pending_;
    return true;
}

} // namespace Stacker
