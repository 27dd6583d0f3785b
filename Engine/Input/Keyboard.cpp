/*
 * Keeps the set of held keys in step with key events and runs a key's bound action when it goes
 * down.
 */
#include "Engine/Input/Keyboard.h"

namespace Engine {

void Keyboard::SetAction(Key key, Action action) {
    if (action) {
        actions_[key] = std::move(action);
    } else {
        actions_.erase(key);
    }
}

void Keyboard::Handle(const KeyEvent& event) {
    if (!event.pressed) {
        held_.erase(event.key);
        return;
    }
    held_.insert(event.key);
    // A repeat leaves the key marked as held but does not run its action again.
    if (event.repeat) {
        return;
    }
    const auto found = actions_.find(event.key);
    if (found != actions_.end()) {
        // Copy: the action may rebind its own key.
        const Action action = found->second;
        action();
    }
}

} // namespace Engine
