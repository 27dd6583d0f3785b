/*
 * Links the settings widgets to the system service: Start closes the panel and hooks up the gear,
 * and Update copies stored states to the switches, then sends flips back.
 */
#include "Game/SettingsMenu.h"

namespace Tarnwick {

void SettingsMenu::SetPanelOpen(bool open) {
    if (panel) {
        panel->SetActive(open);
    }
}

void SettingsMenu::Start() {
    SetPanelOpen(false);
    if (gearButton) {
        // The listener tests a Ref, so a click after this menu is gone does nothing.
        gearButton->onClick().AddListener([self = Engine::Ref<SettingsMenu>(this)] {
            if (self) {
                self->SetPanelOpen(!self->PanelOpen());
            }
        });
    }
}

void SettingsMenu::Update() {
    Velkor::HyperCasual::SystemService* service = systemService.get();
    if (service == nullptr || !service->started()) {
        return; // the save record is not read yet
    }
    // Runs once, before the flips below are looked at.
    if (!statesShown_) {
        statesShown_ = true;
        if (soundToggle) {
            soundToggle->SetOn(service->SoundEnabled());
        }
        if (vibrationToggle) {
            vibrationToggle->SetOn(service->VibrationEnabled());
        }
    }
    if (soundToggle && soundToggle->ConsumeToggled()) {
        service->SetEnableSound(soundToggle->IsOn());
    }
    if (vibrationToggle && vibrationToggle->ConsumeToggled()) {
        service->SetEnableVibration(vibrationToggle->IsOn());
    }
}

} // namespace Tarnwick
