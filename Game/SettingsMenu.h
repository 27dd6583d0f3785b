#pragma once

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Ref.h"
#include "Engine/UI/Button.h"
#include "HyperCasual/Service/SystemService.h"
#include "HyperCasual/Ui/ToggleButton.h"

namespace Tarnwick {

// The settings: a gear button that opens and closes a small panel with the sound and the vibration
// switches. The switches show the states stored in the save record once the system service has
// started, and every flip is stored and applied through the service at once.
class SettingsMenu : public Engine::Behaviour {
public:
    // Editor-set.
    Engine::Ref<Velkor::HyperCasual::SystemService> systemService;
    Engine::Ref<Engine::Button> gearButton;
    Engine::Ref<Engine::GameObject> panel;
    Engine::Ref<Velkor::HyperCasual::ToggleButton> soundToggle;
    Engine::Ref<Velkor::HyperCasual::VibrationToggleButton> vibrationToggle;

    template <class V>
    void Fields(V& v) {
        v("systemService", systemService);
        v("gearButton", gearButton);
        v("panel", panel);
        v("soundToggle", soundToggle);
        v("vibrationToggle", vibrationToggle);
    }

    bool PanelOpen() const { return panel && panel->activeSelf(); }
    void SetPanelOpen(bool open);

    void Start() override;
    void Update() override;

private:
    bool statesShown_ = false;
};

} // namespace Tarnwick
