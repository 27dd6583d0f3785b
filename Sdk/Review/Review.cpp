/*
 * Converts review error codes to names and back by scanning one shared table, so both directions
 * agree on the spelling.
 */
#include "Sdk/Review/Review.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace Sdk {

namespace {
// A code added to the enum needs a row here and a larger array size; without one it prints as
// "Unknown" and cannot be parsed.
constexpr std::array<std::pair<ReviewErrorCode, std::string_view>, 6> kNames{{
    {ReviewErrorCode::NoError, "NoError"},
    {ReviewErrorCode::NetworkError, "NetworkError"},
    {ReviewErrorCode::StoreUnavailable, "StoreUnavailable"},
    {ReviewErrorCode::InvalidRequest, "InvalidRequest"},
    {ReviewErrorCode::DialogUnavailable, "DialogUnavailable"},
    {ReviewErrorCode::InternalError, "InternalError"},
}};

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The cast keeps a negative char out of std::tolower, which is undefined for
               // negative values other than EOF.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}
} // namespace

std::string_view ReviewErrorCodeName(ReviewErrorCode code) {
    for (const auto& [value, name] : kNames) {
        if (value == code) {
            return name;
        }
    }
    return "Unknown";
}

std::optional<ReviewErrorCode> ParseReviewErrorCode(std::string_view name) {
    for (const auto& [value, known] : kNames) {
        if (EqualsIgnoringCase(known, name)) {
            return value;
        }
    }
    return std::nullopt;
}

} // namespace Sdk
