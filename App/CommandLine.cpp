#include "App/CommandLine.h"

#include <CLI/CLI.hpp>

CommandLine ParseCommandLine(int argc, const char* const* argv) {
    CommandLine result;
    Engine::RuntimeOptions& options = result.runtime;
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
    return result;
}
