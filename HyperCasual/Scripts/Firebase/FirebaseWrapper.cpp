/*
 * Passes the game's analytics events and user properties to an app-analytics SDK. The constructor
 * starts an asynchronous dependency check, whose callback ends the initializing state and sets
 * ready when the SDK reports itself available. SendEvent translates the event type to an SDK name
 * and each parameter through CreateFirebaseParameter, while SendUserProperty forwards key and
 * value pairs as they are. Both senders look at the SDK pointer, not at ready, and standard
 * exceptions thrown on the way are logged rather than passed to the caller.
 */
#include "HyperCasual/Scripts/Firebase/FirebaseWrapper.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Time.h"

#include <exception>
#include <fmt/format.h>
#include <stdexcept>
#include <vector>

namespace Velkor::HyperCasual {

FirebaseWrapper::FirebaseWrapper(bool isDummy, Sdk::IAppAnalytics* sdk, Engine::Log& log,
                                 const Engine::Time& time)
    : sdk_(sdk), log_(log), time_(time) {
    // A dummy never starts the check, so neither initializing nor ready is set here.
    if (isDummy) {
        return;
    }
    // Set before the check starts, since the callback clears it: were the callback to run inside
    // the call, setting it afterwards would leave it true for good.
    initializing = true;
    try {
        // Thrown to reach the catch below, so a missing SDK ends like a failed call: logged, with
        // initializing cleared.
        if (sdk_ == nullptr) {
            throw std::runtime_error("no app-analytics SDK is installed");
        }
        // The callback may outlive this object, so it holds a weak reference to the token and
        // touches the captured this only while the token still exists.
        std::weak_ptr<bool> alive = alive_;
        sdk_->CheckAndFixDependenciesAsync([this, alive](Sdk::DependencyStatus status) {
            if (alive.lock()) {
                OnDependencyCheckCompleted(status);
            }
        });
    } catch (const std::exception& error) {
        log_.Exception(error.what());
        initializing = false;
    }
}

void FirebaseWrapper::OnDependencyCheckCompleted(Sdk::DependencyStatus status) {
    try {
        const std::string_view name = Sdk::ToString(status);
        log_.Info(fmt::format("FirebaseApp.CheckAndFixDependenciesAsync End: time={} Status={}",
                              static_cast<float>(time_.realtimeSinceStartup()), name));
        // Cleared for either outcome; a status other than Available leaves ready unset and is
        // logged as an error.
        initializing = false;
        if (status == Sdk::DependencyStatus::Available) {
            ready = true;
        } else {
            log_.Error(fmt::format("Firebase Dependencies error: {}", name));
        }
    } catch (const std::exception& error) {
        log_.Exception(error.what());
        initializing = false;
    }
}

void FirebaseWrapper::SendEvent(const Analytics::Event& data) {
    if (sdk_ == nullptr) {
        return;
    }
    try {
        std::string_view name;
        switch (data.Type()) {
        case Analytics::EventType::AppOpen:
            name = Sdk::AnalyticsNames::EventAppOpen;
            break;
        case Analytics::EventType::LevelStart:
            name = Sdk::AnalyticsNames::EventLevelStart;
            break;
        case Analytics::EventType::LevelEnd:
            name = Sdk::AnalyticsNames::EventLevelEnd;
            break;
        case Analytics::EventType::Custom:
            // A custom event without a name has nothing to be logged under and is dropped
            // silently, as is an event type not listed here.
            if (!data.CustomName()) {
                return;
            }
            name = *data.CustomName();
            break;
        default:
            return;
        }
        if (data.Parameters().empty()) {
            sdk_->LogEvent(name);
            return;
        }
        // A parameter the SDK has no name for would be an empty slot; the SDK takes no empty slots, so
        // it is left out and the others keep their order.
        std::vector<Sdk::Parameter> parameters;
        parameters.reserve(data.Parameters().size());
        for (const Analytics::Param& param : data.Parameters()) {
            if (auto parameter = CreateFirebaseParameter(param)) {
                parameters.push_back(std::move(*parameter));
            }
        }
        sdk_->LogEvent(name, parameters);
    } catch (const std::exception& error) {
        log_.Exception(error.what());
    }
}

void FirebaseWrapper::SendUserProperty(const Analytics::UserProperty& data) {
    if (sdk_ == nullptr) {
        return;
    }
    try {
        // One try surrounds the whole loop, so a pair that throws also stops the pairs after it;
        // those before it have already been handed over.
        for (const auto& [key, value] : data.Pairs()) {
            sdk_->SetUserProperty(key, value);
        }
    } catch (const std::exception& error) {
        log_.Exception(error.what());
    }
}

// Builds the SDK parameter in two steps, name first and then value; an empty result tells
// SendEvent to leave the parameter out.
std::optional<Sdk::Parameter> FirebaseWrapper::CreateFirebaseParameter(const Analytics::Param& src) {
    std::string name;
    switch (src.Type()) {
    case Analytics::ParamType::Custom:
        if (!src.CustomName()) {
            return std::nullopt;
        }
        name = *src.CustomName();
        break;
    case Analytics::ParamType::Index:
        name = Sdk::AnalyticsNames::ParameterIndex;
        break;
    case Analytics::ParamType::LevelName:
        name = Sdk::AnalyticsNames::ParameterLevelName;
        break;
    default:
        return std::nullopt;
    }
    switch (src.GetValueType()) {
    case Analytics::ValueType::String:
        // A missing string is sent as an empty one, so the parameter is kept, unlike one without a
        // name.
        return Sdk::Parameter{std::move(name), src.StringValue().value_or(std::string())};
    case Analytics::ValueType::Float:
        return Sdk::Parameter{std::move(name), src.FloatValue()};
    case Analytics::ValueType::Int:
        return Sdk::Parameter{std::move(name), src.IntValue()};
    }
    // Reached when the value type is none of the three enumerators handled above.
    return std::nullopt;
}

} // namespace Velkor::HyperCasual
