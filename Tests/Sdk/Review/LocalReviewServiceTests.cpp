/*
 * Drives the local review service through its client in simulated frames and checks how each
 * operation ends. A request yields a review info, a launch spends it, and taps at the rectangles
 * the service reports answer the dialog. Operations may still be pending when they are returned,
 * so the tests step the runtime through Finish before reading an error or result. The last test
 * needs no scene and feeds texts straight to the failure parser.
 */
#include "Sdk/Review/LocalReviewService.h"
#include "Tests/Sdk/LocalScreenScene.h"

#include <gtest/gtest.h>

using Sdk::ReviewErrorCode;
using Sdk::ReviewStep;

namespace {

// The base scene is built before the members, so Install receives a complete scene.
struct ReviewScene : SdkTest::LocalScreenScene {
    explicit ReviewScene(Sdk::LocalReviewSettings settings = {})
        : service(Sdk::LocalReviewService::Install(scene, std::move(settings))),
          client(service.CreateClient()) {}

    // Steps until `operation` is done; false if it takes longer than `seconds`.
    bool Finish(const Sdk::ReviewOperation& operation, double seconds = 2.0) {
        // The limit is a count of frames, rounded down, and an operation that is already done
        // costs no step.
        for (int frame = 0; frame < static_cast<int>(seconds / kFrame) && !operation.IsDone(); ++frame) {
            runtime.Step();
        }
        // Asked again because the loop also ends when the frames run out.
        return operation.IsDone();
    }

    // Must stay declared before client: members initialise in declaration order, and client is
    // created from this reference.
    Sdk::LocalReviewService& service;
    std::unique_ptr<Sdk::IReviewClient> client;
};

} // namespace

TEST(LocalReviewService, ALaunchShowsTheRatingDialogAndEndsWhenItIsClosed) {
    ReviewScene scene;
    const Sdk::ReviewOperation request = scene.client->RequestReviewFlow();
    EXPECT_FALSE(request.IsDone());
    // Asserted rather than expected, because the launch below dereferences the result.
    ASSERT_TRUE(scene.Finish(request));
    ASSERT_EQ(request.Error(), ReviewErrorCode::NoError);
    ASSERT_TRUE(request.Result().has_value());

    const Sdk::ReviewOperation launch = scene.client->LaunchReviewFlow(*request.Result());
    EXPECT_TRUE(scene.service.DialogShowing());
    EXPECT_FALSE(scene.Finish(launch, 5.0)) << "the dialog stays until it is closed";
    scene.Tap(scene.service.StarButtonScreenRect(4));
    // No Finish comes in between, so the launch has to be done by the time Tap returns.
    EXPECT_TRUE(launch.IsDone());
    EXPECT_EQ(launch.Error(), ReviewErrorCode::NoError);
    EXPECT_EQ(scene.service.lastRating(), 4);
    EXPECT_FALSE(scene.service.DialogShowing());

    // The finished request still holds its info, so the refusal has to come from the launch
    // itself.
    const Sdk::ReviewOperation reused = scene.client->LaunchReviewFlow(*request.Result());
    ASSERT_TRUE(scene.Finish(reused));
    EXPECT_EQ(reused.Error(), ReviewErrorCode::InvalidRequest) << "a review info serves one launch";

    // The first info is spent, so a second launch needs a new request.
    const Sdk::ReviewOperation again = scene.client->RequestReviewFlow();
    ASSERT_TRUE(scene.Finish(again));
    const Sdk::ReviewOperation dismissed = scene.client->LaunchReviewFlow(*again.Result());
    scene.Tap(scene.service.NotNowButtonScreenRect());
    EXPECT_TRUE(dismissed.IsDone());
    EXPECT_EQ(dismissed.Error(), ReviewErrorCode::NoError) << "not rating is no failure";
}

TEST(LocalReviewService, SimulatedFailuresEndTheirStepWithTheirCode) {
    ReviewScene requestFails(
        {.failure = Sdk::LocalReviewFailure{ReviewStep::Request, ReviewErrorCode::StoreUnavailable}});
    const Sdk::ReviewOperation request = requestFails.client->RequestReviewFlow();
    ASSERT_TRUE(requestFails.Finish(request));
    EXPECT_EQ(request.Error(), ReviewErrorCode::StoreUnavailable);
    EXPECT_FALSE(request.Result().has_value());

    ReviewScene launchFails(
        {.failure = Sdk::LocalReviewFailure{ReviewStep::Launch, ReviewErrorCode::DialogUnavailable}});
    // The simulated failure is bound to the launch step, so this request must still succeed and
    // hand out an info.
    const Sdk::ReviewOperation granted = launchFails.client->RequestReviewFlow();
    ASSERT_TRUE(launchFails.Finish(granted));
    const Sdk::ReviewOperation launch = launchFails.client->LaunchReviewFlow(*granted.Result());
    EXPECT_FALSE(launchFails.service.DialogShowing());
    ASSERT_TRUE(launchFails.Finish(launch));
    EXPECT_EQ(launch.Error(), ReviewErrorCode::DialogUnavailable);

    ReviewScene offline;
    // Switched off after the service was installed, so a state remembered from Install would fail
    // this case.
    offline.online = false;
    const Sdk::ReviewOperation cutOff = offline.client->RequestReviewFlow();
    ASSERT_TRUE(offline.Finish(cutOff));
    EXPECT_EQ(cutOff.Error(), ReviewErrorCode::NetworkError);
}

TEST(LocalReviewService, FailureNamesPickTheirStep) {
    struct Case {
        const char* text;
        // Empty when the text must be rejected; code is then not compared.
        std::optional<ReviewStep> step;
        ReviewErrorCode code;
    };
    // A bare name picks its own step and a prefix overrides it: NetworkError gives Request,
    // launch:NetworkError gives Launch. Case is ignored, and NoError is refused although it names
    // a code.
    const Case cases[] = {
        {"NetworkError", ReviewStep::Request, ReviewErrorCode::NetworkError},
        {"storeunavailable", ReviewStep::Request, ReviewErrorCode::StoreUnavailable},
        {"InvalidRequest", ReviewStep::Request, ReviewErrorCode::InvalidRequest},
        {"DialogUnavailable", ReviewStep::Launch, ReviewErrorCode::DialogUnavailable},
        {"InternalError", ReviewStep::Launch, ReviewErrorCode::InternalError},
        {"launch:NetworkError", ReviewStep::Launch, ReviewErrorCode::NetworkError},
        {"request:InternalError", ReviewStep::Request, ReviewErrorCode::InternalError},
        {"NoError", std::nullopt, ReviewErrorCode::NoError},
        {"Bogus", std::nullopt, ReviewErrorCode::NoError},
        {"show:NetworkError", std::nullopt, ReviewErrorCode::NoError},
    };
    for (const Case& c : cases) {
        const auto failure = Sdk::ParseReviewFailure(c.text);
        // Stops on a mismatch, so step is known to be set where it is dereferenced below.
        ASSERT_EQ(failure.has_value(), c.step.has_value()) << c.text;
        if (failure) {
            EXPECT_EQ(failure->step, *c.step) << c.text;
            EXPECT_EQ(failure->code, c.code) << c.text;
            EXPECT_EQ(Sdk::ParseReviewErrorCode(Sdk::ReviewErrorCodeName(c.code)), c.code);
        }
    }
}
