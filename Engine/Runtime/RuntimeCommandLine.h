#pragma once

#include "Engine/Runtime/RuntimeOptions.h"

#include <CLI/CLI.hpp>
#include <cstdint>
#include <string>

namespace Engine {

// Declares the options every executable on the engine shares (the host, the frame clock, the data and
// content folders, the screen, the network and language, screenshots, the seed, the frame-rate cap and
// the console log) on `app`, writing into `options`. Call it first, so help lists them first, and
// after `options.app` is set. A screenshot asked of a headless run is refused while parsing.
void AddRuntimeOptions(CLI::App& app, RuntimeOptions& options);

// A whole-number option within its bounds, refused in words (see OptionNumbers.h) otherwise.
CLI::Validator WholeOptionBetween(const std::string& option, std::int64_t minimum, std::int64_t maximum);

} // namespace Engine
