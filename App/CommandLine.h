#pragma once

#include "Engine/Runtime/RuntimeOptions.h"

#include <optional>
#include <string>

// What the `tarnwick` executable was asked to do.
struct CommandLine {
    Engine::RuntimeOptions runtime;
    // Set when the command line was not understood or help was asked for; the text to print.
    std::optional<std::string> message;
    int exitCode = 0;
};

CommandLine ParseCommandLine(int argc, const char* const* argv);
