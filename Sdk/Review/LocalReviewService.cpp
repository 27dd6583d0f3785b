/*
 * Simulates the in-app review flow in two steps: a request issues a ticket, and a launch spends it
 * to open the rating dialog. Callers receive a ReviewOperation at once, and its shared State is
 * completed later, by Tick for timed outcomes or by OnDialogClosed for the dialog. The set of
 * unused tickets keeps one request from paying for two launches. Clients hold a weak copy of
 * alive_, which expires with the service and keeps them from calling into it afterwards.
 */
#include "Sdk/Review/LocalReviewService.h"

#include "Engine/Core/Scene.h"
#include "Sdk/Common/EventStore.h"
#include "Sdk/Screens/FrameTick.h"

#include <chrono>
#include <fmt/format.h>

namespace Sdk {

std::optional<LocalReviewFailure> ParseReviewFailure(std::string_view text) {
    std::optional<ReviewStep> step;
    if (const auto colon = text.find(':'); colon != std::string_view::npos) {
        const std::string_view stepName = text.substr(0, colon);
        if (stepName == "request") {
            step = ReviewStep::Request;
        } else if (stepName == "launch") {
            step = ReviewStep::Launch;
        } else {
            // An unknown step name rejects the whole text instead of falling back to the step the
            // code belongs to.
            return std::nullopt;
        }
        text = text.substr(colon + 1);
    }
    const std::optional<ReviewErrorCode> code = ParseReviewErrorCode(text);
    if (!code || *code == ReviewErrorCode::NoError) {
        return std::nullopt;
    }
    // Only a text without a prefix gets here with no step: "InternalError" becomes a launch
    // failure, while "request:InternalError" keeps the request step.
    if (!step) {
        step = (*code == ReviewErrorCode::DialogUnavailable || *code == ReviewErrorCode::InternalError)
                   ? ReviewStep::Launch
                   : ReviewStep::Request;
    }
    return LocalReviewFailure{*step, *code};
}

// A client hands its steps to the service while the service lives; afterwards they fail at once.
class LocalReviewService::Client final : public IReviewClient {
public:
    Client(LocalReviewService& service, std::weak_ptr<bool> alive)
        : service_(service), alive_(std::move(alive)) {}

    // The token is tested before service_ is touched, since the reference dangles once the service
    // is destroyed.
    ReviewOperation RequestReviewFlow() override { return alive_.expired() ? Failed() : service_.Request(); }
    ReviewOperation LaunchReviewFlow(const ReviewInfo& info) override {
        return alive_.expired() ? Failed() : service_.Launch(info);
    }

private:
    // The operation is built already done, because no Tick is left to complete it.
    static ReviewOperation Failed() {
        return ReviewOperation(std::make_shared<ReviewOperation::State>(
            ReviewOperation::State{true, ReviewErrorCode::InternalError, std::nullopt}));
    }

    LocalReviewService& service_;
    std::weak_ptr<bool> alive_;
};

LocalReviewService::LocalReviewService(Engine::Scene& scene, Engine::LogSink log,
                                       LocalReviewSettings settings, EventStore* store)
    : scene_(scene), log_(std::move(log)), settings_(std::move(settings)), store_(store) {
    AddFrameTick(scene_, alive_, [this](double deltaSeconds) { Tick(deltaSeconds); });
}

LocalReviewService::~LocalReviewService() = default;

LocalReviewService& LocalReviewService::Install(Engine::Scene& scene, LocalReviewSettings settings) {
    auto service = std::make_unique<LocalReviewService>(scene, scene.log().Sink(), std::move(settings),
                                                        scene.FindService<EventStore>());
    // Taken before the pointer is moved away; moving a unique_ptr leaves the object where it is,
    // so the reference stays valid.
    LocalReviewService& installed = *service;
    scene.AddService<IReviewService>(std::move(service));
    return installed;
}

LocalReviewService* LocalReviewService::Find(const Engine::Scene& scene) {
    // The cast gives null both when the scene has no review service and when it has one of another
    // type.
    return dynamic_cast<LocalReviewService*>(scene.FindService<IReviewService>());
}

std::unique_ptr<IReviewClient> LocalReviewService::CreateClient() {
    return std::make_unique<Client>(*this, alive_);
}

// Settings are read at each step, so a SetFailure between a request and its launch still affects
// the launch.
std::optional<ReviewErrorCode> LocalReviewService::FailureOf(ReviewStep step) const {
    if (settings_.failure && settings_.failure->step == step) {
        return settings_.failure->code;
    }
    return std::nullopt;
}

ReviewOperation LocalReviewService::Request() {
    if (const auto failure = FailureOf(ReviewStep::Request)) {
        return Schedule(settings_.requestDuration, *failure, std::nullopt);
    }
    const ReviewInfo info{nextTicket_++};
    // The ticket counts as unused from here on, before the request has finished; Tick withdraws it
    // if the device proves to be offline.
    unusedTickets_.insert(info.ticket);
    return Schedule(settings_.requestDuration, ReviewErrorCode::NoError, info, true);
}

ReviewOperation LocalReviewService::Launch(const ReviewInfo& info) {
    // Erasing tests and spends the ticket in one go. A second launch with the same info finds
    // nothing to erase and ends in InvalidRequest, and a launch that fails further down has used
    // up its ticket too.
    if (unusedTickets_.erase(info.ticket) == 0) {
        return Schedule(0.0, ReviewErrorCode::InvalidRequest, std::nullopt);
    }
    if (const auto failure = FailureOf(ReviewStep::Launch)) {
        return Schedule(settings_.failedLaunchDuration, *failure, std::nullopt);
    }
    if (dialog_) {
        return Schedule(0.0, ReviewErrorCode::NoError, std::nullopt);
    }
    // This State never enters pending_, so no timer ends it; it stays open until OnDialogClosed
    // marks it done.
    dialogLaunch_ = std::make_shared<ReviewOperation::State>();
    dialog_ = std::make_unique<RatingDialogView>(
        scene_, settings_.appName.value_or(scene_.application().productName()),
        [this](std::optional<std::int32_t> stars) { OnDialogClosed(stars); });
    return ReviewOperation(dialogLaunch_);
}

ReviewOperation LocalReviewService::Schedule(double seconds, ReviewErrorCode error,
                                             std::optional<ReviewInfo> result, bool checkConnection) {
    auto state = std::make_shared<ReviewOperation::State>();
    // Even with zero seconds the outcome waits for the next Tick. With 0.3 seconds and frames of
    // 0.25, the first tick leaves 0.05 and the second completes it.
    pending_.push_back({state, seconds, error, std::move(result), checkConnection});
    return ReviewOperation(state);
}

void LocalReviewService::Tick(double deltaSeconds) {
    for (Pending& pending : pending_) {
        pending.remaining -= deltaSeconds;
        if (pending.remaining > 0.0) {
            continue;
        }
        // The connection is checked when the request ends, not when it starts, so going offline in
        // between still fails it. The ticket is withdrawn along with the result.
        if (pending.checkConnection &&
            scene_.application().internetReachability() == Engine::NetworkReachability::NotReachable) {
            pending.error = ReviewErrorCode::NetworkError;
            if (pending.result) {
                unusedTickets_.erase(pending.result->ticket);
            }
            pending.result.reset();
        }
        pending.state->error = pending.error;
        pending.state->result = pending.result;
        pending.state->done = true;
    }
    // Finished entries are removed after the loop, as erasing inside it would invalidate the
    // iteration.
    std::erase_if(pending_, [](const Pending& pending) { return pending.state->done; });
}

void LocalReviewService::OnDialogClosed(std::optional<std::int32_t> stars) {
    // A dismissal leaves the previous rating in place.
    if (stars) {
        lastRating_ = stars;
    }
    log_.Info(stars ? fmt::format("Local review: rated {} stars", *stars) : "Local review: dismissed");
    if (store_ != nullptr) {
        std::vector<Parameter> parameters;
        if (stars) {
            parameters.push_back({"stars", std::int64_t{*stars}});
        }
        store_->Append({std::chrono::system_clock::now(), "review", stars ? "rating" : "dismissed",
                        settings_.appName.value_or(scene_.application().productName()),
                        std::move(parameters)});
    }
    // The view's button is still running this callback: the view itself only deactivates and defers
    // the destruction of its objects, so dropping it here is safe.
    dialog_.reset();
    // Completed after the dialog is dropped, so DialogShowing is already false once the launch
    // reads as done.
    if (dialogLaunch_) {
        dialogLaunch_->done = true;
        dialogLaunch_.reset();
    }
}

std::optional<Engine::UiRect> LocalReviewService::NotNowButtonScreenRect() const {
    return dialog_ ? dialog_->NotNowButtonScreenRect() : std::nullopt;
}

std::optional<Engine::UiRect> LocalReviewService::StarButtonScreenRect(std::int32_t stars) const {
    return dialog_ ? dialog_->StarButtonScreenRect(stars) : std::nullopt;
}

} // namespace Sdk
