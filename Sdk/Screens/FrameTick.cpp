#include "Sdk/Screens/FrameTick.h"

#include "Engine/Core/Scene.h"

#include <deque>
#include <utility>

namespace Sdk {

namespace {

// Every tick of one scene behind a single frame hook. The hook captures only a reference, so the
// scene can copy it each frame without allocating, whatever the ticks hold.
class FrameTicks {
public:
    explicit FrameTicks(Engine::Scene& scene) : scene_(scene) {}

    void Add(std::weak_ptr<const bool> alive, std::function<void(double)> tick) {
        ticks_.push_back({std::move(alive), std::move(tick)});
    }

    void Run() {
        const double deltaSeconds = scene_.time().unscaledDeltaTime();
        bool expired = false;
        // A tick may add another; that one starts with the next frame.
        const std::size_t count = ticks_.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (ticks_[i].alive.expired()) {
                expired = true;
                continue;
            }
            ticks_[i].tick(deltaSeconds);
        }
        if (expired) {
            std::erase_if(ticks_, [](const Tick& tick) { return tick.alive.expired(); });
        }
    }

private:
    struct Tick {
        std::weak_ptr<const bool> alive;
        std::function<void(double)> tick;
    };

    Engine::Scene& scene_;
    // A deque, so a tick that adds one does not move the one that is running.
    std::deque<Tick> ticks_;
};

} // namespace

void AddFrameTick(Engine::Scene& scene, std::weak_ptr<const bool> alive, std::function<void(double)> tick) {
    auto* ticks = scene.FindService<FrameTicks>();
    if (ticks == nullptr) {
        ticks = &scene.AddService(std::make_unique<FrameTicks>(scene));
        scene.AddFrameHook(Engine::FramePhase::InputDispatch, [ticks] { ticks->Run(); });
    }
    ticks->Add(std::move(alive), std::move(tick));
}

} // namespace Sdk
