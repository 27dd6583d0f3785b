#pragma once

#include "Sdk/Common/Parameter.h"

#include <chrono>
#include <string>
#include <vector>

namespace Sdk {

// One thing an SDK was asked to report, as the local event store keeps it.
struct EventRecord {
    std::chrono::system_clock::time_point time;
    std::string sdk;  // which SDK: "analytics", "attribution"
    std::string kind; // what it was: "event", "user_property", "start", "ad_revenue"
    std::string name; // event name, event token, property key, revenue source
    std::vector<Parameter> parameters;
};

} // namespace Sdk
