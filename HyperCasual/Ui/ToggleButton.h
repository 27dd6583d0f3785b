#pragma once

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Ref.h"
#include "Engine/UI/Button.h"

namespace Velkor::HyperCasual {

// An on/off switch on a UI button: it shows one of two icons for its state and flips the state when
// the button is clicked. It stores nothing itself; it raises a flag that its owner picks up with
// ConsumeToggled to store and apply the new state.
class ToggleButton : public Engine::Behaviour {
public:
    // Editor-set.
    Engine::Ref<Engine::Button> button;
    Engine::Ref<Engine::GameObject> onIcon;
    Engine::Ref<Engine::GameObject> offIcon;

    template <class V>
    void Fields(V& v) {
        v("button", button);
        v("onIcon", onIcon);
        v("offIcon", offIcon);
    }

    bool IsOn() const { return on_; }
    // Shows the state without raising the flag (the owner restoring a stored state).
    void SetOn(bool on);
    // True once after each click.
    bool ConsumeToggled();

    void Start() override;

private:
    void ShowIcons();

    bool on_ = true;
    bool toggled_ = false;
};

// The vibration switch of a game's settings.
class VibrationToggleButton final : public ToggleButton {};

} // namespace Velkor::HyperCasual
