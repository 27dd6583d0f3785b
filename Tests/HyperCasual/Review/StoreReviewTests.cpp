#include "HyperCasual/Review/StoreReview.h"
#include "Sdk/Review/LocalReviewService.h"
#include "Tests/Sdk/LocalScreenScene.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using Sdk::ReviewErrorCode;
using Sdk::ReviewStep;

namespace {

class Runner final : public Engine::Behaviour {};

// A review run over the local review service, recording the review's log lines.
struct ReviewRun : SdkTest::LocalScreenScene {
    explicit ReviewRun(std::optional<Sdk::LocalReviewFailure> failure, bool withService = true) {
        if (withService) {
            service = &Sdk::LocalReviewService::Install(scene, {.failure = failure});
        }
        // Listening starts after the service is installed, so the lists hold what is logged from
        // here on. Errors are kept whatever their source, so an unrelated error also fails a case;
        // other lines count as steps if they carry the review's prefix.
        listener = scene.log().AddListener(
            [this](const std::string& message, const std::string&, Engine::LogType type) {
                if (type == Engine::LogType::Error) {
                    errors.push_back(message);
                } else if (message.starts_with("CoAndroidReview")) {
                    steps.push_back(message);
                }
            });
    }
    // The scene belongs to the base class and outlives the vectors, so the listener must go before
    // they are destroyed; otherwise a message logged during teardown would write into dead
    // members.
    ~ReviewRun() { scene.log().RemoveListener(listener); }
    // The listener holds this and the destructor removes its id, so a copy would remove the same
    // listener a second time.
    ReviewRun(const ReviewRun&) = delete;
    ReviewRun& operator=(const ReviewRun&) = delete;

    Sdk::LocalReviewService* service = nullptr;
    Runner& runner = scene.CreateGameObject("Runner").AddComponent<Runner>();
    std::vector<std::string> steps;
    std::vector<std::string> errors;
    Engine::Log::ListenerId listener = 0;
};

} // namespace

TEST(StoreReview, EachRunLogsItsStepsAndCompletesOnceWhateverHappened) {
    struct Case {
        const char* name;
        std::optional<Sdk::LocalReviewFailure> failure;
        std::vector<std::string> steps;
        std::vector<std::string> errors;
    };
    // The texts are compared exactly, spelling included. A failed request stops before the launch
    // and logs no end line, while a failed launch logs both an error and an end line with its
    // code. Completion is still reported once in all three cases.
    const Case cases[] = {
        {"success",
         std::nullopt,
         {"CoAndroidReview: RequestReviewFlow()", "CoAndroidReview: LauncheReviewFlow()",
          "CoAndroidReview end : NoError"},
         {}},
        {"request fails",
         Sdk::LocalReviewFailure{ReviewStep::Request, ReviewErrorCode::NetworkError},
         {"CoAndroidReview: RequestReviewFlow()"},
         {"RequestReviewFlow Error: NetworkError"}},
        {"launch fails",
         Sdk::LocalReviewFailure{ReviewStep::Launch, ReviewErrorCode::DialogUnavailable},
         {"CoAndroidReview: RequestReviewFlow()", "CoAndroidReview: LauncheReviewFlow()",
          "CoAndroidReview end : DialogUnavailable"},
         {"LaunchReviewFlow Error: DialogUnavailable"}},
    };
    for (const Case& c : cases) {
        ReviewRun run(c.failure);
        int completions = 0;
        Velkor::HyperCasual::StoreReview::RequestReview(run.runner, [&completions] { ++completions; });
        run.runtime.StepSeconds(1.0);
        // The dialog opens when both stages succeed; a failing case skips the tap and must have
        // completed by itself.
        if (run.service->DialogShowing()) {
            EXPECT_EQ(completions, 0) << c.name << ": the dialog is still open";
            run.Tap(run.service->StarButtonScreenRect(5));
        }
        run.runtime.StepSeconds(0.5);
        EXPECT_EQ(run.steps, c.steps) << c.name;
        EXPECT_EQ(run.errors, c.errors) << c.name;
        EXPECT_EQ(completions, 1) << c.name;
    }
}

TEST(StoreReview, WithoutAReviewServiceTheRunEndsAtOnceWithAnError) {
    ReviewRun run(std::nullopt, false);
    int completions = 0;
    Velkor::HyperCasual::StoreReview::RequestReview(run.runner, [&completions] { ++completions; });
    // No time is stepped before this check, so completion must come from within RequestReview
    // itself.
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(run.errors, std::vector<std::string>{"StoreReview: no in-app review service"});
}
