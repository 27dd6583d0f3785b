#pragma once

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/UI/Text.h"

#include <cstdint>
#include <string_view>

namespace Velkor::HyperCasual {

// A debug text with the frame rate, averaged over short stretches of real time. Built from the
// template "Velkor/Prefabs/FpsView" on the system service's overlay canvas; shown and hidden by the
// service (the debug menu's switch).
class FpsView : public Engine::Behaviour {
public:
    static constexpr std::string_view templatePath = "Velkor/Prefabs/FpsView";

    // Set on the template.
    Engine::Ref<Engine::Text> text;
    // Seconds of real time each shown rate is averaged over.
    float updateInterval = 0.5f;

    template <class V>
    void Fields(V& v) {
        v("text", text);
        v("updateInterval", updateInterval);
    }

    void Show();
    void Hide();
    // The text element is enabled.
    bool Visible() const;
    // The rate last shown, frames per second; 0 before the first stretch has passed.
    float FramesPerSecond() const { return framesPerSecond_; }

    void Update() override;

private:
    float elapsed_ = 0.0f;
    std::int32_t frames_ = 0;
    float framesPerSecond_ = 0.0f;
};

} // namespace Velkor::HyperCasual
