#pragma once

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"

#include <cstdint>
#include <string>

namespace Tarnwick {

// The in-play level display at the top of the screen: "Level N" and a bar that fills from left to
// right as the hero nears the goal. The scene driver sets both; the bar's fill is a rectangle whose
// right anchor follows the progress.
class LevelProgressView : public Engine::Behaviour {
public:
    // Editor-set.
    Engine::Ref<Engine::Text> Label;
    Engine::Ref<Engine::RectTransform> Fill;

    // The label's text for a level number counted from 1.
    static std::string LabelFor(std::int64_t levelNumber);

    void SetLevelNumber(std::int64_t levelNumber);
    // Clamped to [0, 1].
    void SetProgress(float progress);
    float progress() const { return progress_; }

    template <class V>
    void Fields(V& v) {
        v("Label", Label);
        v("Fill", Fill);
    }

private:
    float progress_ = 0.0f;
};

} // namespace Tarnwick
