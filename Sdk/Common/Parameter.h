#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace Sdk {

// A named value handed to an SDK: text, a double or a 64-bit integer.
using ParameterValue = std::variant<std::string, double, std::int64_t>;

struct Parameter {
    std::string name;
    ParameterValue value;

    friend bool operator==(const Parameter&, const Parameter&) = default;
};

} // namespace Sdk
