#pragma once

#include "App/CommandLine.h"

#include <string>
#include <vector>

// A recording made with --record-input keeps, as the app's part of its header, the arguments of the
// recorded run that shape the game ({"arguments": [...]}): everything but where the run's output goes
// (data directory, report, log, screenshot, recording), the seed and the frame count, which the
// recording holds itself, and --headless, since a replay always is.

// Whether a replay takes this option from its own command line (where its output goes); with the name
// CLI11 gives an option ("--data-dir").
bool IsReplayOutputOption(const std::string& name);
// Those options, for a message.
std::string ReplayOutputOptionsText();

// The app's part of a recording of a run with `arguments`: a JSON object's text.
std::string RecordingAppOptions(const std::vector<std::string>& arguments);

// The run `asked.replay` replays: its recorded arguments parsed again, headless, with the recording to
// play back and the output options of `asked`. Throws std::runtime_error naming the file (and its line)
// when the recording cannot be read or its arguments are refused.
CommandLine ReplayCommandLine(const CommandLine& asked);
