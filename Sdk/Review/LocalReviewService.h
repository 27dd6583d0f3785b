#pragma once

#include "Engine/Core/Log.h"
#include "Engine/UI/RectLayout.h"
#include "Sdk/Review/RatingDialogView.h"
#include "Sdk/Review/Review.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Scene;
}

namespace Sdk {

class EventStore;

enum class ReviewStep { Request, Launch };

// A simulated failure of one step of the review flow.
struct LocalReviewFailure {
    ReviewStep step = ReviewStep::Request;
    ReviewErrorCode code = ReviewErrorCode::InternalError;
};

// The executable's --review-error: a code name fails the step it belongs to (NetworkError,
// StoreUnavailable and InvalidRequest the request; DialogUnavailable and InternalError the launch), and
// "request:NAME" or "launch:NAME" picks the step. Names in any case; none for anything else (NoError
// included, which is no failure).
std::optional<LocalReviewFailure> ParseReviewFailure(std::string_view text);

struct LocalReviewSettings {
    // Seconds a request takes, and a launch that fails without showing the dialog.
    double requestDuration = 0.3;
    double failedLaunchDuration = 0.2;
    std::optional<LocalReviewFailure> failure;
    // The name the dialog asks about; none is the application's product name.
    std::optional<std::string> appName;
};

// The in-app review service on the desktop. A request finishes after a short time with a review info
// (offline it fails with NetworkError); a launch shows a rating dialog over the game and ends when
// the dialog is closed, by a star or by "Not now". A launch while the dialog is already open ends at
// once without showing anything, as the store's quota would. Time is the unscaled frame time, so a
// headless run behaves alike. Ratings and dismissals go into the event store (sdk "review") when
// there is one.
class LocalReviewService final : public IReviewService {
public:
    // `scene` and `store` must outlive this object.
    LocalReviewService(Engine::Scene& scene, Engine::LogSink log = {}, LocalReviewSettings settings = {},
                       EventStore* store = nullptr);
    ~LocalReviewService() override;
    LocalReviewService(const LocalReviewService&) = delete;
    LocalReviewService& operator=(const LocalReviewService&) = delete;

    // Adds one to `scene` as its Sdk::IReviewService, with the scene's log and event store (if any).
    static LocalReviewService& Install(Engine::Scene& scene, LocalReviewSettings settings = {});
    static LocalReviewService* Find(const Engine::Scene& scene);

    std::unique_ptr<IReviewClient> CreateClient() override;

    const LocalReviewSettings& settings() const { return settings_; }
    void SetFailure(std::optional<LocalReviewFailure> failure) { settings_.failure = failure; }

    // The dialog, for the autoplay bot and tests (output pixels, origin bottom-left).
    bool DialogShowing() const { return dialog_ != nullptr; }
    std::optional<Engine::UiRect> NotNowButtonScreenRect() const;
    std::optional<Engine::UiRect> StarButtonScreenRect(std::int32_t stars) const;
    // The stars of the last rating given; none before one.
    std::optional<std::int32_t> lastRating() const { return lastRating_; }

private:
    class Client;
    struct Pending {
        std::shared_ptr<ReviewOperation::State> state;
        double remaining = 0.0;
        ReviewErrorCode error = ReviewErrorCode::NoError;
        std::optional<ReviewInfo> result;
        bool checkConnection = false;
    };

    ReviewOperation Request();
    ReviewOperation Launch(const ReviewInfo& info);
    ReviewOperation Schedule(double seconds, ReviewErrorCode error, std::optional<ReviewInfo> result,
                             bool checkConnection = false);
    std::optional<ReviewErrorCode> FailureOf(ReviewStep step) const;
    void Tick(double deltaSeconds);
    void OnDialogClosed(std::optional<std::int32_t> stars);

    Engine::Scene& scene_;
    Engine::LogSink log_;
    LocalReviewSettings settings_;
    EventStore* store_;
    std::vector<Pending> pending_;
    std::set<std::uint64_t> unusedTickets_;
    std::uint64_t nextTicket_ = 1;
    std::unique_ptr<RatingDialogView> dialog_;
    std::shared_ptr<ReviewOperation::State> dialogLaunch_;
    std::optional<std::int32_t> lastRating_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace Sdk
