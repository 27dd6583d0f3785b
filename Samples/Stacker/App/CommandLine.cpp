/*
 * Turns the arguments into a CommandLine with CLI11: options are bound to fields of the result,
 * and the parse fills them in. Help, version and errors all come back as a message with an exit
 * code, so a caller tests message first; on that path the other fields may be only partly filled.
 * The --ab values are checked during the parse and split into pairs after it.
 */
#include "Samples/Stacker/App/CommandLine.h"

#include "Engine/Runtime/OptionErrorText.h"
#include "Engine/Runtime/RuntimeCommandLine.h"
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
    // Both sides must have text: "=Fast" fails on equals == 0, and "BlockSpeed=" because 10 + 1
    // equals its size of 11.
    if (equals == std::string::npos || equals == 0 || equals + 1 == text.size()) {
        return "--ab expects Prefix=Group, e.g. BlockSpeed=Fast, not \"" + text + "\"";
    }
    const std::string prefix = text.substr(0, equals);
    const auto names = AbTestNames(AbTests::Test{});
    if (std::none_of(names.begin(), names.end(),
                     [&prefix](const auto& name) { return name.first == prefix; })) {
        return "--ab names no test \"" + prefix + "\" (the test is BlockSpeed)";
    }
    // CLI11 takes an empty string from a check as success and any other text as the error.
    return {};
}

// The bot's runs of one invocation: plenty for a soak, short of one that never ends.
constexpr std::int64_t kMaxRuns = 1'000'000;

} // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv) {
    CommandLine result;
    Engine::RuntimeOptions& options = result.runtime;
    options.app = StackerIdentity();
    CLI::App app{"Stacker: drop each sliding block onto the stack; what overhangs is cut off."};
    app.set_version_flag("--version", "Stacker 1.0");

    Engine::AddRuntimeOptions(app, options);
    std::vector<std::string> abGroups;
    auto* autoplay = app.add_flag("--autoplay", result.autoplay,
                                  "let the bot play (with --headless: as fast as "
                                  "possible)");
    app.add_option("--runs", result.runs, "runs the bot plays (default 3)")
        ->check(Engine::WholeOptionBetween("--runs", 1, kMaxRuns))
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
                // Rethrown as a CLI11 error so that an unreadable file ends in the ParseError
                // handler below, like any other bad option.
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
        // A version request also carries exit code 0, so the help text chosen just above is
        // replaced here.
        if (error.get_name() == "CallForVersion") {
            result.message = "Stacker 1.0";
        }
        return result;
    }
    for (const std::string& group : abGroups) {
        // CheckAbGroup has already ensured an '=' with text on both sides, so find cannot fail.
        // The first '=' splits.
        const auto equals = group.find('=');
        result.abGroups.emplace_back(group.substr(0, equals), group.substr(equals + 1));
    }
    return result;
}

} // namespace Stacker
