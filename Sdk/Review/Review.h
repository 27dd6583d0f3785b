#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace Sdk {

// How a step of the in-app review flow ended.
enum class ReviewErrorCode {
    NoError,
    // The store could not be reached.
    NetworkError,
    // The device has no store app that offers in-app reviews, or it is too old.
    StoreUnavailable,
    // The request was malformed: a review info that this service did not issue, or one used twice.
    InvalidRequest,
    // The review dialog could not be shown.
    DialogUnavailable,
    // The service failed for a reason of its own.
    InternalError,
};

std::string_view ReviewErrorCodeName(ReviewErrorCode code);
// A code by its name, in any case; none for an unknown name.
std::optional<ReviewErrorCode> ParseReviewErrorCode(std::string_view name);

// What a successful request yields: the ticket for one launch of the review dialog.
struct ReviewInfo {
    std::uint64_t ticket = 0;
};

// One asynchronous step, polled by its caller until it is done.
class ReviewOperation {
public:
    struct State {
        bool done = false;
        ReviewErrorCode error = ReviewErrorCode::NoError;
        std::optional<ReviewInfo> result;
    };

    explicit ReviewOperation(std::shared_ptr<const State> state) : state_(std::move(state)) {}

    bool IsDone() const { return state_->done; }
    // NoError until done.
    ReviewErrorCode Error() const { return state_->error; }
    // A request's review info once it has succeeded; none otherwise.
    const std::optional<ReviewInfo>& Result() const { return state_->result; }

private:
    std::shared_ptr<const State> state_;
};

// A client of the store's in-app review service: request a review flow, then launch it with the
// request's review info. The launch ends when the dialog is closed, or at once when it is not shown.
class IReviewClient {
public:
    virtual ~IReviewClient() = default;
    virtual ReviewOperation RequestReviewFlow() = 0;
    virtual ReviewOperation LaunchReviewFlow(const ReviewInfo& info) = 0;
};

// The in-app review service; each review run creates a client of its own.
class IReviewService {
public:
    virtual ~IReviewService() = default;
    virtual std::unique_ptr<IReviewClient> CreateClient() = 0;
};

} // namespace Sdk
