/*
 * Converts dependency statuses to names and back through one shared table, so both directions
 * agree.
 */
#include "Sdk/Analytics/AppAnalytics.h"

#include <array>
#include <utility>

namespace Sdk {

namespace {
// Keep the size equal to the number of entries: a missing one would be filled with Available and
// an empty name, which parsing would then accept.
constexpr std::array<std::pair<DependencyStatus, std::string_view>, 7> statusNames{{
    {DependencyStatus::Available, "Available"},
    {DependencyStatus::MissingDependency, "MissingDependency"},
    {DependencyStatus::OutdatedDependency, "OutdatedDependency"},
    {DependencyStatus::Disabled, "Disabled"},
    {DependencyStatus::PermissionDenied, "PermissionDenied"},
    {DependencyStatus::Updating, "Updating"},
    {DependencyStatus::Failed, "Failed"},
}};
} // namespace

std::string_view ToString(DependencyStatus status) {
    for (const auto& [value, name] : statusNames) {
        if (value == status) {
            return name;
        }
    }
    // Reached only by a value outside the table, which counts as a failure.
    return "Failed";
}

std::optional<DependencyStatus> ParseDependencyStatus(std::string_view name) {
    for (const auto& [value, text] : statusNames) {
        if (text == name) {
            return value;
        }
    }
    return std::nullopt;
}

} // namespace Sdk
