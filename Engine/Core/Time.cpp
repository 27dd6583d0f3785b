#include "Engine/Core/Time.h"

#include <algorithm>

namespace Engine {

int Time::BeginFrame(double realSeconds) {
    ++frameCount_;
    const double unscaled = std::clamp(realSeconds, 0.0, static_cast<double>(maximumDeltaTime_));
    unscaledDeltaTime_ = static_cast<float>(unscaled);
    deltaTime_ = static_cast<float>(unscaled * timeScale_);
    unscaledTime_ += unscaled;
    time_ += unscaled * timeScale_;
    // Steps are due while the physics clock lags game time by a whole step. A small tolerance keeps
    // an exact multiple (50 frames of 0.02 s) from losing a step to rounding.
    int steps = 0;
    const double step = fixedDeltaTime_;
    if (step > 0.0) {
        double next = fixedTime_ + step * (steps + 1);
        while (next <= time_ + 1e-9) {
            ++steps;
            next = fixedTime_ + step * (steps + 1);
        }
    }
    return steps;
}

void Time::BeginFixedStep() {
    inFixedStep_ = true;
    fixedTime_ += fixedDeltaTime_;
}

void Time::EndFixedStep() {
    inFixedStep_ = false;
}

} // namespace Engine
