#pragma once

#include "Engine/Runtime/RuntimeOptions.h"
#include "Sdk/Ads/LocalAdSettings.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Stacker {

// What the `stacker` executable was asked to do.
struct CommandLine {
    Engine::RuntimeOptions runtime;
    // The bot plays `runs` runs, then the executable ends.
    bool autoplay = false;
    std::int32_t runs = 3;
    bool traceBot = false;
    // Test groups forced for this run: (prefix, group).
    std::vector<std::pair<std::string, std::string>> abGroups;
    // How the local ad mediation behaves.
    Sdk::LocalAdSettings ads;
    // Print what the local SDKs recorded in the data directory, then exit.
    bool dumpEvents = false;
    // Set when the command line was not understood or help was asked for: the text to print.
    std::optional<std::string> message;
    int exitCode = 0;
};

CommandLine ParseCommandLine(int argc, const char* const* argv);

} // namespace Stacker
