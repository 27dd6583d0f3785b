#pragma once

#include "Engine/Core/Routine.h"

#include <functional>

namespace Engine {
class Behaviour;
class Scene;
} // namespace Engine

namespace Velkor::HyperCasual {

// Asks the store's in-app review service (the scene's Sdk::IReviewService) to show its rating
// dialog. The routines end when the service has finished, whether or not a dialog was shown; what
// happened is only logged. Failures never reach the caller.
class StoreReview {
public:
    StoreReview() = delete;

    // The review steps, run to their end.
    static Engine::Routine CoRequestReview(Engine::Scene& scene);
    // Starts the review steps on `runner` and returns at once; `onComplete` (if any) runs once they
    // have ended, failed or not.
    static void RequestReview(Engine::Behaviour& runner, std::function<void()> onComplete);

private:
    static Engine::Routine CoRequestReview(Engine::Scene& scene, std::function<void()> onComplete);
    static Engine::Routine CoRequestReviewImpl(Engine::Scene& scene);
};

} // namespace Velkor::HyperCasual
