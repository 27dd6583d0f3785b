/*
 * Each click flips the state, swaps the icons and leaves a flag for the owner to poll.
 */
#include "HyperCasual/Ui/ToggleButton.h"

namespace Velkor::HyperCasual {

void ToggleButton::SetOn(bool on) {
    on_ = on;
    ShowIcons();
}

bool ToggleButton::ConsumeToggled() {
    const bool toggled = toggled_;
    // Several clicks between two polls count as one toggle; IsOn gives the state they ended in.
    toggled_ = false;
    return toggled;
}

void ToggleButton::Start() {
    ShowIcons();
    if (button) {
        button->onClick().AddListener([self = Engine::Ref<ToggleButton>(this)] {
            if (self) {
                self->on_ = !self->on_;
                self->toggled_ = true;
                self->ShowIcons();
            }
        });
    }
}

void ToggleButton::ShowIcons() {
    if (onIcon) {
        onIcon->SetActive(on_);
    }
    if (offIcon) {
        offIcon->SetActive(!on_);
    }
}

} // namespace Velkor::HyperCasual
