/*
 * Turns the program's arguments into one CommandLine value that says how to run, or what to print
 * in place of a run. ParseCommandLine binds options to fields of the result, lets CLI11 parse
 * them, then checks the rules that span several options, such as --levels needing --autoplay. A
 * refused option comes back as message and exitCode, so the caller must look at message before it
 * uses the rest. A replay passes through here twice: ReplayCommandLine builds a new argument list
 * from the recording and calls ParseCommandLine on it.
 */
#include "App/CommandLine.h"

#include "App/Identity.h"
#include "App/Replay.h"
#include "Engine/Runtime/OptionErrorText.h"
#include "Engine/Runtime/RuntimeCommandLine.h"
#include "Game/AbTests.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdint>

namespace {
std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    for (const auto& name : names) {
        text += (text.empty() ? "" : ", ") + name;
    }
    return text;
}

// "Prefix=Group" for one of the game's tests and one of its groups; the text of the problem otherwise.
std::string CheckAbGroup(const std::string& text) {
    const auto equals = text.find('=');
    // Both sides of the first '=' must hold text: "=B" fails on equals == 0, and "A=" on equals +
    // 1 == 2, its size. "A=b=c" passes as test "A" with group "b=c".
    if (equals == std::string::npos || equals == 0 || equals + 1 == text.size()) {
        return "--ab expects Prefix=Group, e.g. ControlScheme=AnywhereHybrid, not \"" + text + "\"";
    }
    const std::string prefix = text.substr(0, equals);
    const std::string group = text.substr(equals + 1);
    const auto& tests = Tarnwick::AbTests::Declarations();
    const auto test = std::find_if(tests.begin(), tests.end(),
                                   [&prefix](const auto& entry) { return entry.first == prefix; });
    if (test == tests.end()) {
        std::vector<std::string> known;
        for (const auto& entry : tests) {
            known.emplace_back(entry.first);
        }
        return "--ab names no test \"" + prefix + "\" (the tests are " + Joined(known) + ")";
    }
    const auto& groups = test->second;
    if (std::find(groups.begin(), groups.end(), group) == groups.end()) {
        return "--ab: the test " + prefix + " has no group \"" + group + "\" (its groups are " +
               Joined(groups) + ")";
    }
    return {};
}

// The bot's levels of one run: far past any level table, short of a run that never ends.
constexpr std::int64_t kMaxLevels = 1'000'000;

// A problem found after parsing, said like a parse error.
CommandLine Rejected(CommandLine result, const std::string& problem) {
    // The code is not zero, which makes main print the message to std::cerr and not std::cout.
    result.exitCode = static_cast<int>(CLI::ExitCodes::ValidationError);
    result.message = problem + "\nRun with --help for the options.";
    return result;
}
} // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv) {
    // The options added below keep references into this value and to the locals here, so all of
    // them must stay in place until parse has returned.
    CommandLine result;
    Engine::RuntimeOptions& options = result.runtime;
    options.app = TarnwickIdentity();
    CLI::App app{"Tarnwick: swing through hand-built levels on two grappling hooks."};
    app.set_version_flag("--version", "Tarnwick 1.0");

    Engine::AddRuntimeOptions(app, options);
    std::optional<std::string> recordInput;
    std::optional<std::string> replay;
    app.add_option("--record-input", recordInput,
                   "write every frame's input and frame time here (JSON lines), for --replay");
    auto* replayOption = app.add_option(
        "--replay", replay,
        "play a --record-input recording back headless, frame by frame, on its options and seed");

    GameOptions& game = result.game;
    std::optional<std::string> report;
    std::vector<std::string> abGroups;
    app.add_flag("--autoplay", game.autoplay,
                 "let the bot play from the stored level index (with --headless: as fast as possible)");
    // The upper bound of 1,000,000 also keeps the number well inside the std::int32_t that stores
    // it.
    auto* levels =
        app.add_option("--levels", game.levels,
                       "with --autoplay: levels the bot plays (default: one pass over the level table)")
            ->check(Engine::WholeOptionBetween("--levels", 1, kMaxLevels));
    auto* botTrace = app.add_flag("--bot-trace", game.traceBot,
                                  "with --autoplay: log what the bot sees and does (for tuning it)");
    auto* reportOption =
        app.add_option("--report", report, "with --autoplay: write the bot's JSON report here");
    // Each --ab takes just one value, so it cannot swallow the words after it, and repeats add up:
    // "--ab A=x --ab B=y" gives two entries.
    app.add_option("--ab", abGroups, "force a test's group for this run, Prefix=Group (repeatable)")
        ->option_text("PREFIX=GROUP")
        ->check(CheckAbGroup)
        ->allow_extra_args(false)
        ->take_all();

    AddSdkOptions(app, result.sdk);
    // Help shows a value's own name (STATUS, FILE), not CLI11's TEXT:STATUS.
    for (CLI::Option* option : app.get_options()) {
        // Runs after the options with named values are added, since it changes only those the app
        // already has; a type name without a colon stays as it is.
        const std::string type = option->get_type_name();
        if (const auto colon = type.find(':'); colon != std::string::npos) {
            option->option_text(type.substr(colon + 1));
        }
    }
    app.add_flag("--dump-events", result.dumpEvents,
                 "print what the game reported (events and user properties of the local SDKs in the data "
                 "directory) as JSON lines, then exit");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // Help and version requests arrive as parse errors too, with code 0. Both get the help
        // text first; the version's is then replaced.
        result.exitCode = error.get_exit_code();
        result.message = error.get_exit_code() == 0 ? app.help() : Engine::OptionErrorText(error.what());
        if (error.get_name() == "CallForVersion") {
            result.message = "Tarnwick 1.0";
        }
        return result;
    }
    // The std::min keeps the start within the array when argc is 0, where there is no program name
    // to skip.
    result.arguments.assign(argv + std::min(argc, 1), argv + argc);
    if (replay) {
        // The game's options come from the recording; only where this run's output goes is its own.
        for (const CLI::Option* option : app.get_options()) {
            // Looks at what was given and not at the values, so a game option that repeats its
            // default is refused as well.
            if (option->count() > 0 && option != replayOption && !IsReplayOutputOption(option->get_name())) {
                return Rejected(std::move(result), option->get_name() +
                                                       " cannot go with --replay: the recording holds the "
                                                       "game's options (with it go " +
                                                       ReplayOutputOptionsText() + ")");
            }
        }
        result.replay = *replay;
    } else if (!game.autoplay) {
        // Checked only without --replay: there --autoplay comes from the recording, and the second
        // parse, of the recorded arguments, applies this rule.
        for (const CLI::Option* option : {levels, botTrace, reportOption}) {
            if (option->count() > 0) {
                return Rejected(std::move(result), option->get_name() + " needs --autoplay");
            }
        }
    }
    if (report) {
        game.report = *report;
    }
    if (recordInput) {
        options.recordInput = *recordInput;
        // Takes the words as they were typed, not the parsed values, because a replay parses them
        // again.
        options.recordingAppOptions = RecordingAppOptions(result.arguments);
    }
    // CheckAbGroup has already made sure of the '='. In "ControlScheme=AnywhereHybrid" it is at
    // 13, so the prefix is the first 13 characters and the group starts at 14.
    for (const std::string& group : abGroups) {
        const auto equals = group.find('=');
        game.abGroups.emplace_back(group.substr(0, equals), group.substr(equals + 1));
    }
    return result;
}
