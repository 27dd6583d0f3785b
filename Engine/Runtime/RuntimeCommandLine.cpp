/*
 * Binds the command line to RuntimeOptions: parsing writes straight into the caller's struct,
 * through references and capturing callbacks, so `options` must outlive the parse. Numbers are
 * checked as they are parsed, while the texts of --device, --window and --lang are stored as given
 * and rejected, if malformed, by Runtime's constructor.
 */
#include "Engine/Runtime/RuntimeCommandLine.h"

#include "Engine/Runtime/OptionNumbers.h"

namespace Engine {

// `option` is passed along with the inclusive-looking bounds because the check itself sees only
// the value's text.
CLI::Validator WholeOptionBetween(const std::string& option, std::int64_t minimum, std::int64_t maximum) {
    return {WholeOptionCheck(option, minimum, maximum), ""};
}

void AddRuntimeOptions(CLI::App& app, RuntimeOptions& options) {
    using Limits = RuntimeOptionLimits;
    // Kept for the --screenshot callback, which asks it whether the flag was given; the app owns
    // the option.
    CLI::Option* headless = app.add_flag("--headless", options.headless,
                                         "run with no window and no audio device, as fast as possible");
    app.add_option("--dt", options.deltaTime, "fixed frame time of a headless run, seconds (default 1/60)")
        ->check(CLI::Validator(DeltaTimeCheck(), ""));
    // Zero is accepted: Runtime::finished() then holds at once, and the native loop runs no frame.
    app.add_option("--frames,--quit-after-frames", options.frames, "stop after N frames")
        ->check(WholeOptionBetween("--frames", 0, Limits::maxFrames));
    // Paths arrive as text and are set whole: CLI11 would split a path type's text into its parts.
    app.add_option_function<std::string>(
        "--data-dir", [&options](const std::string& text) { options.dataDirectory = text; },
        "where preferences and logs go (default: the XDG data directory)");
    app.add_option_function<std::string>(
        "--content-dir", [&options](const std::string& text) { options.contentDirectory = text; },
        "the content root (default: the installed Content/)");
    app.add_option("--device", options.device, "phone screen shown, WxH@DPI (default 1080x2400@400)");
    app.add_option("--window", options.window, "desktop window size, WxH (default: fit the desktop)");
    app.add_flag("--offline", options.offline, "report no internet connection");
    app.add_option("--lang", options.language, "system language override (en, ja, zh, ...)");
    app.add_option_function<std::string>(
        "--screenshot",
        [&options, headless](const std::string& text) {
            // Callbacks run once the whole line is read, so --headless counts wherever it stands.
            if (headless->count() > 0) {
                throw CLI::ValidationError("--screenshot needs a window: drop --headless (under Xvfb for a "
                                           "machine without a display)");
            }
            options.screenshot = text;
        },
        "write a PNG of a rendered frame");
    // Starts at 1 because Runtime::Frame raises its count before presenting, so a frame 0 would
    // never match.
    app.add_option("--screenshot-frame", options.screenshotFrame,
                   "the frame --screenshot captures (1 = first)")
        ->check(WholeOptionBetween("--screenshot-frame", 1, Limits::maxFrames));
    app.add_option("--seed", options.seed, "seed of the game's random numbers (default: drawn, and logged)")
        ->check(WholeOptionBetween("--seed", 0, Limits::maxSeed));
    // The minimum of 1 also keeps the browser loop's division valid: it runs every 60 / N
    // animation frames, so 30 gives every second one.
    app.add_option("--fps-cap", options.fpsCap,
                   "hold the frame rate at or below N frames a second (a --headless run too)")
        ->check(WholeOptionBetween("--fps-cap", 1, Limits::maxFpsCap));
    // A callback, since the flag has to clear `logToConsole`; bound directly, giving it would set
    // the field to true.
    app.add_flag_callback(
        "--quiet", [&options] { options.logToConsole = false; },
        "log to the data directory only, not to standard error");
}

} // namespace Engine
