#pragma once

#include <cstdint>

namespace Engine {

// Frame and physics-step timing. The frame loop advances it; everyone else reads it.
// Inside a physics step, deltaTime() reads the fixed step, as physics-step code expects.
class Time {
public:
    float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    void SetFixedDeltaTime(float seconds) { fixedDeltaTime_ = seconds; }
    float maximumDeltaTime() const { return maximumDeltaTime_; }
    void SetMaximumDeltaTime(float seconds) { maximumDeltaTime_ = seconds; }
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }

    // Game time (scaled) and unscaled time at the start of this frame, in seconds.
    double time() const { return inFixedStep_ ? fixedTime_ : time_; }
    double unscaledTime() const { return unscaledTime_; }
    double fixedTime() const { return fixedTime_; }
    // Real seconds since the runtime started, read from the host's clock.
    double realtimeSinceStartup() const { return realtimeSinceStartup_; }
    std::int64_t frameCount() const { return frameCount_; }
    bool inFixedTimeStep() const { return inFixedStep_; }

    // --- driven by the frame loop ---
    // Starts a frame of `realSeconds` real time; returns the number of physics steps due.
    int BeginFrame(double realSeconds);
    void BeginFixedStep();
    void EndFixedStep();
    void SetRealtimeSinceStartup(double seconds) { realtimeSinceStartup_ = seconds; }

private:
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    float fixedDeltaTime_ = 0.02f;
    float maximumDeltaTime_ = 1.0f / 3.0f;
    float timeScale_ = 1.0f;
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    double fixedTime_ = 0.0;
    double realtimeSinceStartup_ = 0.0;
    std::int64_t frameCount_ = 0;
    bool inFixedStep_ = false;
};

} // namespace Engine
