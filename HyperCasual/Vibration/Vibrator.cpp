#include "HyperCasual/Vibration/Vibrator.h"

#include "Engine/Core/Scene.h"
#include "Sdk/Haptics/Haptics.h"

namespace Velkor::HyperCasual {

namespace {
// The scene service behind Vibrator::Instance; owns a no-vibrator fallback when the scene has no
// haptics.
struct SceneVibrator {
    std::unique_ptr<Sdk::IHaptics> fallback;
    std::unique_ptr<Vibrator> vibrator;
};
} // namespace

Vibrator& Vibrator::Instance(Engine::Scene& scene) {
    if (SceneVibrator* existing = scene.FindService<SceneVibrator>()) {
        return *existing->vibrator;
    }
    auto service = std::make_unique<SceneVibrator>();
    Sdk::IHaptics* haptics = scene.FindService<Sdk::IHaptics>();
    if (haptics == nullptr) {
        service->fallback = std::make_unique<Sdk::NoHaptics>();
        haptics = service->fallback.get();
    }
    // The scene's clock, not the machine's: a headless run or a replay spaces vibrations as the played
    // game did, however fast it runs.
    const Engine::Time& time = scene.time();
    service->vibrator = std::make_unique<Vibrator>(*haptics, scene.log(), [&time] {
        return std::chrono::steady_clock::time_point(
            std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::chrono::duration<double>(time.realtimeSinceStartup())));
    });
    return *scene.AddService(std::move(service)).vibrator;
}

Vibrator::Vibrator(Sdk::IHaptics& haptics, Engine::Log& log, Clock clock)
    : haptics_(haptics), log_(log), clock_(std::move(clock)), enabled_(haptics.HasVibrator()) {}

template <class Fire>
void Vibrator::FireChecked(Fire fire) {
    try {
        if (CheckInterval()) {
            fire();
        }
    } catch (const std::exception& error) {
        OnErrorInner(error);
    }
}

void Vibrator::VibrateWeak() {
    FireChecked([this] { haptics_.Vibrate(androidWeakDuration_); });
}

void Vibrator::VibrateStrong() {
    FireChecked([this] { haptics_.Vibrate(androidStrongDuration_); });
}

void Vibrator::VibrateDefault() {
    FireChecked([this] { haptics_.VibrateDefault(); });
}

void Vibrator::VibrateEngineApi() {
    if (CheckInterval() && haptics_.HasVibrator()) {
        haptics_.VibrateDefault();
    }
}

bool Vibrator::CheckInterval() {
    const auto now = clock_();
    // Never fired is always permitted; otherwise both times are real and their difference fits.
    if (lastFireTime_ == std::chrono::steady_clock::time_point::min() || now - lastFireTime_ >= minInterval) {
        lastFireTime_ = now;
        return true;
    }
    return false;
}

void Vibrator::OnErrorInner(const std::exception& error) {
    log_.Exception(error.what());
    if (onError_) {
        onError_(error);
    }
}

} // namespace Velkor::HyperCasual
