/*
 * Decides which arguments go into an input recording and rebuilds a run from them. When recording,
 * RecordingAppOptions filters the run's arguments through Without and stores the rest as JSON.
 * When replaying, ReplayCommandLine reads that list back, adds --headless and the output options
 * of the current run, and has ParseCommandLine parse the whole as if it had been typed. The name
 * lists below must match the real options, since the filter works on plain words and knows nothing
 * of CLI11.
 */
#include "App/Replay.h"

#include "Engine/Runtime/InputRecording.h"

#include <algorithm>
#include <array>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string_view>

namespace {
using Json = nlohmann::ordered_json;

// Kept from a replay's own command line.
constexpr std::array<std::string_view, 5> kOutputOptions{"--data-dir", "--report", "--quiet",
                                                         "--record-input", "--bot-trace"};
// Left out of a recording's arguments (with their values): the output options, what the recording
// holds itself, and the replay's own.
constexpr std::array<std::string_view, 9> kUnrecordedWithValue{
    "--data-dir", "--report",     "--record-input",     "--replay",           "--seed",
    "--frames",   "--screenshot", "--screenshot-frame", "--quit-after-frames"};
// A name must be in the list that fits it: a flag listed among the options with a value would take
// the next word out with it. Each of kOutputOptions is in one of these two lists, so the options a
// replay may add are not also in the recorded arguments.
constexpr std::array<std::string_view, 3> kUnrecordedFlags{"--quiet", "--headless", "--bot-trace"};

template <std::size_t N>
bool Among(const std::array<std::string_view, N>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The option a word names, without an "=value" part; empty for a word that is not an option.
std::string_view OptionName(std::string_view word) {
    // "--seed=7" gives "--seed"; "7" and a lone "-" give an empty name, so they are kept as plain
    // words.
    if (word.size() < 2 || word[0] != '-') {
        return {};
    }
    return word.substr(0, word.find('='));
}

// `arguments` without the options in `withValue` and `flags` (an option's value goes with it).
std::vector<std::string> Without(const std::vector<std::string>& arguments,
                                 bool (*withValue)(std::string_view), bool (*flag)(std::string_view)) {
    std::vector<std::string> kept;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view name = OptionName(arguments[i]);
        if (!name.empty() && withValue(name)) {
            // Equal sizes mean there was no '=', so the value is the next word: "--seed 7
            // --autoplay" leaves "--autoplay", and "--seed=7" drops only itself. If the option is
            // the last word, the step past the end just ends the loop.
            if (name.size() == arguments[i].size()) {
                ++i; // "--option value"
            }
            continue;
        }
        if (!name.empty() && flag(name)) {
            continue;
        }
        kept.push_back(arguments[i]);
    }
    return kept;
}

std::vector<std::string> RecordedArguments(const Engine::InputRecording& recording, const std::string& file) {
    const Json app = Json::parse(recording.app);
    const auto arguments = app.find("arguments");
    // For JSON that is not an object find gives end(), so that case gets this error as well.
    if (arguments == app.end() || !arguments->is_array() ||
        !std::all_of(arguments->begin(), arguments->end(),
                     [](const Json& word) { return word.is_string(); })) {
        throw std::runtime_error(file + ":1: the header's \"app\" needs \"arguments\", a list of texts");
    }
    return arguments->get<std::vector<std::string>>();
}
} // namespace

bool IsReplayOutputOption(const std::string& name) {
    return Among(kOutputOptions, name);
}

std::string ReplayOutputOptionsText() {
    std::string text;
    for (const std::string_view name : kOutputOptions) {
        text += (text.empty() ? "" : ", ") + std::string(name);
    }
    return text;
}

// "--autoplay --levels 3 --seed 7 --quiet" becomes {"arguments":["--autoplay","--levels","3"]}. An
// option such as --ads is kept with its path, not the file's content, so a replay reads that file
// again.
std::string RecordingAppOptions(const std::vector<std::string>& arguments) {
    const std::vector<std::string> recorded = Without(
        arguments, [](std::string_view name) { return Among(kUnrecordedWithValue, name); },
        [](std::string_view name) { return Among(kUnrecordedFlags, name); });
    return Json{{"arguments", recorded}}.dump();
}

// Needs asked.replay to be set, since it is used without a check.
CommandLine ReplayCommandLine(const CommandLine& asked) {
    const std::string file = asked.replay->string();
    auto recording =
        std::make_shared<const Engine::InputRecording>(Engine::ReadInputRecording(*asked.replay));
    // Stands in the place of the program's name, which ParseCommandLine skips.
    std::vector<std::string> words{"tarnwick"};
    const std::vector<std::string> recorded = RecordedArguments(*recording, file);
    words.insert(words.end(), recorded.begin(), recorded.end());
    words.emplace_back("--headless");
    // This run's own output options: everything it was given but the replay itself.
    const std::vector<std::string> output = Without(
        asked.arguments, [](std::string_view name) { return name == "--replay"; },
        [](std::string_view) { return false; });
    words.insert(words.end(), output.begin(), output.end());

    // These pointers lead into the strings of `words`, which must not change from here until the
    // parse is done. The result holds its own copies of the arguments.
    std::vector<const char*> argv;
    for (const std::string& word : words) {
        argv.push_back(word.c_str());
    }
    CommandLine replayed = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
    if (replayed.message) {
        throw std::runtime_error(file + ": the recorded options are refused: " + *replayed.message);
    }
    // Set by hand after the parse, as no option carries a loaded recording.
    replayed.runtime.replay = std::move(recording);
    return replayed;
}
