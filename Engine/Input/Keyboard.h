#pragma once

#include "Engine/Platform/PlatformEvent.h"

#include <functional>
#include <map>
#include <set>

namespace Engine {

// The keys the engine and the game act on. Each key may carry one action, run when the key goes down
// (not on auto-repeat): the runtime binds Esc (quit) and F11 (full screen); the game binds R (restart).
class Keyboard {
public:
    using Action = std::function<void()>;

    // Replaces the key's action; an empty action unbinds it.
    void SetAction(Key key, Action action);
    void SetRestartAction(Action action) { SetAction(Key::R, std::move(action)); }

    void Handle(const KeyEvent& event);
    bool IsHeld(Key key) const { return held_.contains(key); }

private:
    std::map<Key, Action> actions_;
    std::set<Key> held_;
};

} // namespace Engine
