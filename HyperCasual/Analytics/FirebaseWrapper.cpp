/*
 * Carries analytics records over to the app-analytics SDK and tracks whether that SDK is usable.
 * The constructor starts an asynchronous dependency check, and its callback settles the two state
 * flags. Sending maps the record's kind to an SDK name, converts the parameters one by one and
 * passes them on. The send methods test for a null SDK but not for readiness, so holding records
 * back until the check has succeeded is left to the caller. Exceptions derived from std::exception
 * end in the log.
 */
#include "HyperCasual/Analytics/FirebaseWrapper.h"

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
    if (isDummy) {
        return;
    }
    // Set before the check is started: if the SDK ran the callback inside the call, setting it
    // afterwards would overwrite the callback's false and leave the wrapper initialising.
    initializing_ = true;
    try {
        if (sdk_ == nullptr) {
            // Caught by this constructor's own handler, so a null SDK ends as one log entry and
            // the unusable state, not as a failed construction.
            throw std::runtime_error("no app-analytics SDK is installed");
        }
        // The callback may arrive after the wrapper is gone. The weak pointer then fails to lock
        // and `this` is not touched; a shared one would keep the flag alive and defeat the test.
        std::weak_ptr<bool> alive = alive_;
        sdk_->CheckAndFixDependenciesAsync([this, alive](Sdk::DependencyStatus status) {
            if (alive.lock()) {
                OnDependencyCheckCompleted(status);
            }
        });
    } catch (const std::exception& error) {
        log_.Exception(error.what());
        initializing_ = false;
    }
}

void FirebaseWrapper::OnDependencyCheckCompleted(Sdk::DependencyStatus status) {
    try {
        const std::string_view name = Sdk::ToString(status);
        log_.Info(fmt::format("FirebaseApp.CheckAndFixDependenciesAsync End: time={} Status={}",
                              static_cast<float>(time_.realtimeSinceStartup()), name));
        // Cleared for whatever status came back; a status other than Available leaves both flags
        // false, which callers read as unusable.
        initializing_ = false;
        if (status == Sdk::DependencyStatus::Available) {
            ready_ = true;
        } else {
            log_.Error(fmt::format("Firebase Dependencies error: {}", name));
        }
    } catch (const std::exception& error) {
        log_.Exception(error.what());
        // Needed when formatting or logging threw before the flag was cleared above; otherwise the
        // queue would see an endless initialisation.
        initializing_ = false;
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
            // A custom event is known by its name alone, so one without a name is dropped
            // silently.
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
            AppendFirebaseParameter(parameters, param);
        }
        // The emptiness test above looks at the source list. If all parameters were left out in
        // the loop, this call passes an empty vector.
        sdk_->LogEvent(name, std::move(parameters));
    } catch (const std::exception& error) {
        log_.Exception(error.what());
    }
}

void FirebaseWrapper::SendUserProperty(const Analytics::UserProperty& data) {
    if (sdk_ == nullptr) {
        return;
    }
    try {
        // Pairs are sent one at a time inside a single try: a throw keeps those already set and
        // skips the rest.
        for (const auto& [key, value] : data.Pairs()) {
            sdk_->SetUserProperty(key, value);
        }
    } catch (const std::exception& error) {
        log_.Exception(error.what());
    }
}

namespace {

// The SDK's name for a parameter; none for a kind it has no name for.
std::optional<std::string_view> SdkParameterName(const Analytics::Param& src) {
    switch (src.Type()) {
    case Analytics::ParamType::Custom:
        if (!src.CustomName()) {
            return std::nullopt;
        }
        return std::string_view(*src.CustomName());
    case Analytics::ParamType::Index:
        return Sdk::AnalyticsNames::ParameterIndex;
    case Analytics::ParamType::LevelName:
        return Sdk::AnalyticsNames::ParameterLevelName;
    }
    return std::nullopt;
}

} // namespace

bool FirebaseWrapper::AppendFirebaseParameter(std::vector<Sdk::Parameter>& parameters,
                                              const Analytics::Param& src) {
    const std::optional<std::string_view> name = SdkParameterName(src);
    if (!name) {
        return false;
    }
    switch (src.GetValueType()) {
    case Analytics::ValueType::String:
        // Absent text is sent as an empty string, so the parameter itself is still reported.
        parameters.push_back({std::string(*name), src.StringValue().value_or(std::string())});
        return true;
    case Analytics::ValueType::Float:
        parameters.push_back({std::string(*name), src.FloatValue()});
        return true;
    case Analytics::ValueType::Int:
        parameters.push_back({std::string(*name), src.IntValue()});
        return true;
    }
    return false;
}

std::optional<Sdk::Parameter> FirebaseWrapper::CreateFirebaseParameter(const Analytics::Param& src) {
    // Going through the append function keeps one set of conversion rules. True means exactly one
    // element was pushed, so front() is valid below.
    std::vector<Sdk::Parameter> one;
    if (!AppendFirebaseParameter(one, src)) {
        return std::nullopt;
    }
    return std::move(one.front());
}

} // namespace Velkor::HyperCasual
