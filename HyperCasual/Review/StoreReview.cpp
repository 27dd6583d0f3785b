/*
 * Runs the in-app review as a coroutine in two polled stages: request the review, then launch it
 * with the result. Both public entry points end up in CoRequestReviewImpl, which logs the failures
 * it handles and returns normally, so whatever awaits it carries on as after a success.
 */
#include "HyperCasual/Review/StoreReview.h"

#include "Engine/Core/Scene.h"
#include "Sdk/Review/Review.h"

#include <exception>
#include <memory>
#include <optional>
#include <string>

namespace Velkor::HyperCasual {

namespace {
std::string CodeName(Sdk::ReviewErrorCode code) {
    return std::string(Sdk::ReviewErrorCodeName(code));
}
} // namespace

Engine::Routine StoreReview::CoRequestReview(Engine::Scene& scene) {
    co_await CoRequestReviewImpl(scene);
}

void StoreReview::RequestReview(Engine::Behaviour& runner, std::function<void()> onComplete) {
    runner.StartRoutine(CoRequestReview(runner.scene(), std::move(onComplete)));
}

// onComplete is taken by value so the suspended coroutine owns it; scene is only a reference and
// must outlive the routine.
Engine::Routine StoreReview::CoRequestReview(Engine::Scene& scene, std::function<void()> onComplete) {
    co_await CoRequestReviewImpl(scene);
    if (onComplete) {
        onComplete();
    }
}

Engine::Routine StoreReview::CoRequestReviewImpl(Engine::Scene& scene) {
    Engine::Log& log = scene.log();
    auto* service = scene.FindService<Sdk::IReviewService>();
    if (service == nullptr) {
        log.Error("StoreReview: no in-app review service");
        co_return;
    }
    // Declared outside the try blocks because both stages use the client, and the launch needs the
    // request's result.
    std::unique_ptr<Sdk::IReviewClient> client;
    std::optional<Sdk::ReviewOperation> request;
    try {
        client = service->CreateClient();
        request.emplace(client->RequestReviewFlow());
    } catch (const std::exception& error) {
        log.Exception(error.what());
        co_return;
    }
    while (!request->IsDone()) {
        co_await Engine::NextFrame();
    }
    log.Info("CoAndroidReview: RequestReviewFlow()");
    // Also catches a request that finished without a result, which the launch below dereferences;
    // the logged code is then that of NoError.
    if (request->Error() != Sdk::ReviewErrorCode::NoError || !request->Result()) {
        log.Error("RequestReviewFlow Error: " + CodeName(request->Error()));
        co_return;
    }

    std::optional<Sdk::ReviewOperation> launch;
    try {
        launch.emplace(client->LaunchReviewFlow(*request->Result()));
    } catch (const std::exception& error) {
        log.Exception(error.what());
        co_return;
    }
    log.Info("CoAndroidReview: LauncheReviewFlow()");
    while (!launch->IsDone()) {
        co_await Engine::NextFrame();
    }
    if (launch->Error() != Sdk::ReviewErrorCode::NoError) {
        log.Error("LaunchReviewFlow Error: " + CodeName(launch->Error()));
    }
    // Reached after a failed launch too, so the code logged here tells the outcome.
    log.Info("CoAndroidReview end : " + CodeName(launch->Error()));
}

} // namespace Velkor::HyperCasual
