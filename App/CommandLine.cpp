#include "App/CommandLine.h"

#include "App/Identity.h"
#include "Game/AbTests.h"

#include <CLI/CLI.hpp>
#include <algorithm>

namespace {
// "Prefix=Group" for one of the game's tests; the text of the problem otherwise.
std::string CheckAbGroup(const std::string& text) {
    const auto equals = text.find('=');
    if (equals == std::string::npos || equals == 0 || equals + 1 == text.size()) {
        return "--ab expects Prefix=Group, e.g. ControlScheme=AnywhereHybrid, not \"" + text + "\"";
    }
    const std::string prefix = text.substr(0, equals);
    const auto names = Tarnwick::AbTestNames(Tarnwick::AbTests::Test{});
    if (std::none_of(names.begin(), names.end(),
                     [&prefix](const auto& name) { return name.first == prefix; })) {
        std::string known;
        for (const auto& name : names) {
            known += (known.empty() ? "" : ", ") + std::string(name.first);
        }
        return "--ab names no test \"" + prefix + "\" (the tests are " + known + ")";
    }
    return {};
}
} // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv) {
    CommandLine result;
    Engine::RuntimeOptions& options = result.runtime;
    options.app = TarnwickIdentity();
    CLI::App app{"Tarnwick: swing through hand-built levels on two grappling hooks."};
    app.set_version_flag("--version", "Tarnwick 1.0");

    std::optional<std::string> dataDirectory;
    std::optional<std::string> contentDirectory;
    std::optional<std::string> screenshot;
    std::optional<std::int64_t> quitAfterFrames;
    app.add_flag("--headless", options.headless,
                 "run with no window and no audio device, as fast as possible");
    app.add_option("--dt", options.deltaTime, "fixed frame time of a headless run, seconds")
        ->check(CLI::PositiveNumber);
    app.add_option("--frames", options.frames, "stop after N frames")->check(CLI::NonNegativeNumber);
    app.add_option("--quit-after-frames", quitAfterFrames, "same as --frames")->check(CLI::NonNegativeNumber);
    app.add_option("--data-dir", dataDirectory,
                   "where preferences and logs go (default: the XDG data directory)");
    app.add_option("--content-dir", contentDirectory, "the content root (default: the installed Content/)");
    app.add_option("--device", options.device, "phone screen shown, WxH@DPI (default 1080x2400@400)");
    app.add_option("--window", options.window, "desktop window size, WxH (default: fit the desktop)");
    app.add_flag("--offline", options.offline, "report no internet connection");
    app.add_option("--lang", options.language, "system language override (en, ja, zh, ...)");
    app.add_option("--screenshot", screenshot, "write a PNG of a rendered frame");
    app.add_option("--screenshot-frame", options.screenshotFrame,
                   "the frame --screenshot captures (1 = first)")
        ->check(CLI::PositiveNumber);
    app.add_option("--seed", options.seed, "seed of the game's random numbers");
    app.add_option("--fps-cap", options.fpsCap, "hold a window's frame rate at or below N frames a second")
        ->check(CLI::PositiveNumber);
    app.add_flag("!--quiet", options.logToConsole, "log to the data directory only, not to standard error");

    GameOptions& game = result.game;
    std::optional<std::string> report;
    std::vector<std::string> abGroups;
    auto* autoplay =
        app.add_flag("--autoplay", game.autoplay,
                     "let the bot play from the stored level index (with --headless: as fast as possible)");
    app.add_option("--levels", game.levels, "levels the bot plays (default: one pass over the level table)")
        ->check(CLI::PositiveNumber)
        ->needs(autoplay);
    app.add_flag("--bot-trace", game.traceBot, "log what the bot sees and does (for tuning it)")
        ->needs(autoplay);
    app.add_option("--report", report, "write the bot's JSON report here")->needs(autoplay);
    app.add_option("--ab", abGroups, "force a test's group for this run, Prefix=Group (repeatable)")
        ->check(CheckAbGroup)
        ->allow_extra_args(false)
        ->take_all();

    AddSdkOptions(app, result.sdk);
    app.add_flag("--dump-events", result.dumpEvents,
                 "print what the game reported (events and user properties of the local SDKs in the data "
                 "directory) as JSON lines, then exit");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        result.exitCode = error.get_exit_code();
        result.message =
            error.get_exit_code() == 0 ? app.help() : std::string(error.what()) + "\n" + app.help();
        if (error.get_name() == "CallForVersion") {
            result.message = "Tarnwick 1.0";
        }
        return result;
    }
    if (quitAfterFrames) {
        options.frames = quitAfterFrames;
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
    if (report) {
        game.report = *report;
    }
    for (const std::string& group : abGroups) {
        const auto equals = group.find('=');
        game.abGroups.emplace_back(group.substr(0, equals), group.substr(equals + 1));
    }
    return result;
}
