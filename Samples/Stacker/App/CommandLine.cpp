#include "Samples/Stacker/App/CommandLine.h"

#include "Engine/Runtime/OptionErrorText.h"
#include "Engine/Runtime/OptionNumbers.h"
#include "Samples/Stacker/App/Identity.h"
#include "Samples/Stacker/Game/AbTests.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdint>

namespace Stacker {

namespace {
// "Prefix=Group" for the game's test; the text of the problem otherwise.
std::string CheckAbGroup(const std::string& text) {
    const auto equals = text.find('=');
    if (equals == std::string::npos || equals == 0 || equals + 1 == text.size()) {
        return "--ab expects Prefix=Group, e.g. BlockSpeed=Fast, not \"" + text + "\"";
    }
    const std::string prefix = text.substr(0, equals);
    const auto names = AbTestNames(AbTests::Test{});
    if (std::none_of(names.begin(), names.end(),
                     [&prefix](const auto& name) { return name.first == prefix; })) {
        return "--ab names no test \"" + prefix + "\" (the test is BlockSpeed)";
    }
    return {};
}

// The bot's runs of one invocation: plenty for a soak, short of one that never ends.
constexpr std::int64_t kMaxRuns = 1'000'000;

// A whole-number option within its bounds, refused in words otherwise.
CLI::Validator WholeBetween(const std::string& option, std::int64_t minimum, std::int64_t maximum) {
    return {Engine::WholeOptionCheck(option, minimum, maximum), ""};
}
} // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv) {
    using Limits = Engine::RuntimeOptionLimits;
    CommandLine result;
    Engine::RuntimeOptions& options = result.runtime;
    options.app = StackerIdentity();
    CLI::App app{"Stacker: drop each sliding block onto the stack; what overhangs is cut off."};
    app.set_version_flag("--version", "Stacker 1.0");

    std::optional<std::string> dataDirectory;
    std::optional<std::string> contentDirectory;
    std::optional<std::string> screenshot;
    std::vector<std::string> abGroups;
    app.add_flag("--headless", options.headless,
                 "run with no window and no audio device, as fast as possible");
    app.add_option("--dt", options.deltaTime, "fixed frame time of a headless run, seconds")
        ->check(CLI::Validator(Engine::DeltaTimeCheck(), ""));
    app.add_option("--frames", options.frames, "stop after N frames")
        ->check(WholeBetween("--frames", 0, Limits::maxFrames));
    app.add_option("--data-dir", dataDirectory,
                   "where preferences and logs go (default: the XDG data directory)");
    app.add_option("--content-dir", contentDirectory, "the content root (default: Stacker's Content/)");
    app.add_option("--device", options.device, "phone screen shown, WxH@DPI (default 1080x2400@400)");
    app.add_option("--window", options.window, "desktop window size, WxH (default: fit the desktop)");
    app.add_flag("--offline", options.offline, "report no internet connection");
    app.add_option("--screenshot", screenshot, "write a PNG of a rendered frame");
    app.add_option("--screenshot-frame", options.screenshotFrame,
                   "the frame --screenshot captures (1 = first)")
        ->check(WholeBetween("--screenshot-frame", 1, Limits::maxFrames));
    app.add_option("--seed", options.seed, "seed of the game's random numbers")
        ->check(WholeBetween("--seed", 0, Limits::maxSeed));
    app.add_option("--fps-cap", options.fpsCap, "hold a window's frame rate at or below N frames a second")
        ->check(WholeBetween("--fps-cap", 1, Limits::maxFpsCap));
    app.add_flag("!--quiet", options.logToConsole, "log to the data directory only, not to standard error");

    auto* autoplay = app.add_flag("--autoplay", result.autoplay,
                                  "let the bot play (with --headless: as fast as "
                                  "possible)");
    app.add_option("--runs", result.runs, "runs the bot plays (default 3)")
        ->check(WholeBetween("--runs", 1, kMaxRuns))
        ->needs(autoplay);
    app.add_flag("--bot-trace", result.traceBot, "log what the bot sees and does")->needs(autoplay);
    app.add_option("--ab", abGroups, "force a test's group for this run, Prefix=Group (repeatable)")
        ->check(CheckAbGroup)
        ->allow_extra_args(false)
        ->take_all();
    app.add_option_function<std::string>(
        "--ads",
        [&result](const std::string& file) {
            try {
                result.ads = Sdk::LoadLocalAdSettings(file);
            } catch (const std::exception& error) {
                throw CLI::ValidationError("--ads", error.what());
            }
        },
        "how the local ad mediation behaves, a JSON file (default: every request filled)");
    app.add_flag(
        "--dump-events", result.dumpEvents,
        "print what the game reported (the local SDKs' records in the data directory) as JSON lines, "
        "then exit");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        result.exitCode = error.get_exit_code();
        result.message = error.get_exit_code() == 0 ? app.help() : Engine::OptionErrorText(error.what());
        if (error.get_name() == "CallForVersion") {
            result.message = "Stacker 1.0";
        }
        return result;
    }
    if (dataDirectory) {
        options.dataDirectory = *dataDirectory;
    }
    if (contentDirectory) {
        options.contentDirectory = *contentDirectory;
    }
    if (screenshot) {
        options.screenshot = *screenshot;
    }
    for (const std::string& group : abGroups) {
        const auto equals = group.find('=');
        result.abGroups.emplace_back(group.substr(0, equals), group.substr(equals + 1));
    }
    return result;
}

} // namespace Stacker
