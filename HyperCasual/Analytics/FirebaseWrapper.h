#pragma once

#include "HyperCasual/Analytics/IFirebaseWrapper.h"
#include "Sdk/Analytics/AppAnalytics.h"

#include <memory>
#include <optional>
#include <vector>

namespace Engine {
class Log;
class Time;
} // namespace Engine

namespace Velkor::HyperCasual {

// The casual-game layer's side of the app-analytics SDK: runs its dependency check, says when it is
// ready, and turns the queue's records into SDK calls. Failures of the SDK are logged, never thrown.
class FirebaseWrapper final : public IFirebaseWrapper {
public:
    // A dummy wrapper (or one without an SDK) is unusable from the start: neither initialising nor
    // ready. `sdk`, `log` and `time` must outlive the wrapper.
    FirebaseWrapper(bool isDummy, Sdk::IAppAnalytics* sdk, Engine::Log& log, const Engine::Time& time);
    FirebaseWrapper(const FirebaseWrapper&) = delete;
    FirebaseWrapper& operator=(const FirebaseWrapper&) = delete;

    bool Initializing() const override { return initializing_; }
    bool Ready() const override { return ready_; }
    void SendEvent(const Analytics::Event& data) override;
    void SendUserProperty(const Analytics::UserProperty& data) override;

    // The SDK parameter for `src`; none for a kind the SDK has no name for.
    static std::optional<Sdk::Parameter> CreateFirebaseParameter(const Analytics::Param& src);
    // The same, built in place at the end of `parameters` (events are sent in bulk); false for none.
    static bool AppendFirebaseParameter(std::vector<Sdk::Parameter>& parameters, const Analytics::Param& src);

private:
    void OnDependencyCheckCompleted(Sdk::DependencyStatus status);

    bool initializing_ = false;
    bool ready_ = false;
    Sdk::IAppAnalytics* sdk_;
    Engine::Log& log_;
    const Engine::Time& time_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true); // guards the check's callback
};

} // namespace Velkor::HyperCasual
