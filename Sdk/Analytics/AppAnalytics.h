#pragma once

#include "Sdk/Common/Parameter.h"

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace Sdk {

// The outcome of the app-analytics dependency check.
enum class DependencyStatus {
    Available,
    MissingDependency,  // a component the service needs is not installed
    OutdatedDependency, // installed, but too old
    Disabled,           // switched off on this device
    PermissionDenied,   // the app may not use it
    Updating,           // being updated; try again later
    Failed,             // anything else
};

std::string_view ToString(DependencyStatus status);
// The status of a name as ToString gives it (exact match); none for an unknown name.
std::optional<DependencyStatus> ParseDependencyStatus(std::string_view name);

// Names the service defines for the events and parameters every app reports.
namespace AnalyticsNames {
inline constexpr std::string_view EventAppOpen = "app_opened";
inline constexpr std::string_view EventLevelStart = "level_started";
inline constexpr std::string_view EventLevelEnd = "level_finished";
inline constexpr std::string_view ParameterLevelName = "level";
inline constexpr std::string_view ParameterIndex = "index";
} // namespace AnalyticsNames

// App analytics: events by name with parameters, and user properties.
class IAppAnalytics {
public:
    virtual ~IAppAnalytics() = default;

    // Checks (and where it can, fixes) what the service needs, in the background. `onComplete` runs on
    // the main thread, from the main-thread queue's pump, once the status is known.
    virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onComplete) = 0;

    // Throw std::invalid_argument for an empty event or parameter name.
    virtual void LogEvent(std::string_view name) = 0;
    virtual void LogEvent(std::string_view name, std::vector<Parameter> parameters) = 0;

    // Throws std::invalid_argument for an empty name.
    virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;
};

} // namespace Sdk
