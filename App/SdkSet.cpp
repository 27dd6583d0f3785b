/*
 * Takes the options for the services around the game, installs those services in the scene, and
 * prints their stored events. AddSdkOptions fills an SdkOptions while the command line is parsed;
 * SdkSet later reads it, together with the runtime's data directory and headless setting, to
 * install the local SDKs. DumpEventsCommand stands apart from both: it works out the data
 * directory itself and needs no runtime, so it can answer without starting the game.
 */
#include "App/SdkSet.h"

#include "App/Identity.h"
#include "Engine/Platform/AppDirectories.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Storage/BoundedFile.h"
#include "Game/AdKeysTarnwick.h"
#if !defined(__EMSCRIPTEN__)
#include "HyperCasual/Debug/Window/DebugMenuWindow.h"
#endif
#include "Sdk/Ads/LocalAdMediation.h"
#include "Sdk/Common/EventStoreReader.h"
#include "Sdk/Local/LocalSdks.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <cctype>
#include <ostream>
#include <stdexcept>
#include <string>

// The callbacks keep a reference to `options`, which must therefore live until the app has parsed.
// In the checks an empty text means the value is accepted, and other text is the error shown.
// CLI11 runs an option's check before its callback.
void AddSdkOptions(CLI::App& app, SdkOptions& options) {
    static constexpr std::array statuses{
        Sdk::DependencyStatus::Available,
        Sdk::DependencyStatus::MissingDependency,
        Sdk::DependencyStatus::OutdatedDependency,
        Sdk::DependencyStatus::Disabled,
        Sdk::DependencyStatus::PermissionDenied,
        Sdk::DependencyStatus::Updating,
        Sdk::DependencyStatus::Failed,
    };
    // This text serves both the help and the error message. What is accepted is up to
    // ParseDependencyStatus, so a status missing from the array could still be parsed but would
    // not be listed.
    std::string names;
    for (const Sdk::DependencyStatus status : statuses) {
        names += (names.empty() ? "" : ", ") + std::string(Sdk::ToString(status));
    }
    app.add_option_function<std::string>(
           "--analytics-status",
           [&options](const std::string& name) {
               // Dereferenced without a test because the check below has already refused names
               // that do not parse.
               options.analyticsStatus = *Sdk::ParseDependencyStatus(name);
           },
           "the app-analytics dependency check's answer (" + names + "; default Available)")
        ->check(CLI::Validator(
            [names](const std::string& name) {
                return Sdk::ParseDependencyStatus(name) ? std::string()
                                                        : "--analytics-status expects one of " + names;
            },
            "STATUS"));
    app.add_option_function<std::string>(
           "--attribution", [&options](const std::string& file) { options.attributionFile = file; },
           "the install's attribution data, a JSON file (default: organic)")
        ->check(CLI::Validator(
            [](const std::string& file) {
                // Read now, bounded, so that a missing, huge or endless file stops the run before it starts.
                try {
                    // The content is dropped here; only the path is stored, and SdkSet passes it
                    // on to the SDKs.
                    Engine::ReadBoundedFile(file);
                    return std::string();
                } catch (const std::runtime_error& error) {
                    return std::string(error.what());
                }
            },
            "FILE"));
    app.add_option_function<std::string>(
        "--ads",
        [&options](const std::string& file) {
            // Loading happens in the callback and not in a check, so the file is read once and its
            // settings are kept. The error must become a CLI11 one: ParseCommandLine catches only
            // CLI::ParseError, and main calls it outside its own try block.
            try {
                options.ads = Sdk::LoadLocalAdSettings(file);
            } catch (const std::exception& error) {
                throw CLI::ValidationError("--ads", error.what());
            }
        },
        "how the local ad mediation behaves, a JSON file (default: every request filled)");
    app.add_option_function<std::string>(
           "--country",
           [&options](const std::string& code) {
               std::string upper = code;
               // Makes "cn" and "CN" the same country. The unsigned char matters, since
               // std::toupper is undefined for negative values other than EOF.
               std::transform(upper.begin(), upper.end(), upper.begin(),
                              [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
               options.countryCode = upper;
           },
           "the country the ad mediation reports, two letters (default US)")
        ->check(CLI::Validator(
            [](const std::string& code) {
                // "USA" fails on its size and "U1" on its second character; lower case passes, as
                // the callback raises it.
                const bool letters = code.size() == 2 && std::all_of(code.begin(), code.end(), [](char c) {
                                         return std::isalpha(static_cast<unsigned char>(c)) != 0;
                                     });
                return letters ? std::string() : "--country expects a two-letter code such as US or CN";
            },
            "CC"));
    // The name is parsed twice, once in the check to refuse it and once in the callback to store
    // it. Without the option reviewFailure stays empty, and no step fails.
    app.add_option_function<std::string>(
           "--review-error",
           [&options](const std::string& name) { options.reviewFailure = Sdk::ParseReviewFailure(name); },
           "a failing step of the in-app review (NetworkError, StoreUnavailable, InvalidRequest, "
           "DialogUnavailable, InternalError, or request:NAME / launch:NAME)")
        ->check(CLI::Validator(
            [](const std::string& name) {
                return Sdk::ParseReviewFailure(name)
                           ? std::string()
                           : "--review-error expects NetworkError, StoreUnavailable, InvalidRequest, "
                             "DialogUnavailable, InternalError, request:NAME or launch:NAME, not \"" +
                                 name + "\"";
            },
            "NAME"));
}

SdkSet::SdkSet(Engine::Runtime& runtime, const SdkOptions& options) {
    Engine::Scene& scene = runtime.scene();
    // Only the data directory and headless come from the runtime; the other two values are the
    // command line's.
    Sdk::LocalSdkOptions local;
    local.dataDirectory = runtime.directories().dataPath;
    local.analyticsStatus = options.analyticsStatus;
    local.attributionFile = options.attributionFile;
    local.headless = runtime.options().headless;
    Sdk::InstallLocalSdks(scene, local);
    // After the queue and the event store they use, so that they go before them.
    Sdk::LocalAdSettings ads = options.ads;
    // --country wins over a country in the --ads file, in whatever order the two were given,
    // because they are joined only here. Without it the settings keep their own.
    if (options.countryCode) {
        ads.countryCode = options.countryCode;
    }
    Sdk::LocalAdMediation::Install(scene, std::move(ads));
    Sdk::LocalReviewService::Install(scene, {.failure = options.reviewFailure});
    Tarnwick::AdKeysTarnwick::Register(scene);
#if !defined(__EMSCRIPTEN__)
    // Comes after the SDKs are installed; the member owns the window and lets it go with this
    // SdkSet.
    debugMenuWindow_ = Velkor::HyperCasual::DebugMenuWindow::Attach(runtime);
#endif
}

// Defined here because the header only declares DebugMenuWindow, and std::unique_ptr needs the
// complete type to delete it.
SdkSet::~SdkSet() = default;

int DumpEventsCommand(const std::optional<std::filesystem::path>& dataDirectory, std::ostream& out,
                      std::ostream& err) {
    // Without a given directory dataPath stays empty, and ResolveAppDirectories picks one from the
    // environment, the executable's directory and the game's identity.
    Engine::AppDirectoryOverrides overrides;
    overrides.dataPath = dataDirectory;
    const Engine::AppDirectories directories = Engine::ResolveAppDirectories(
        overrides, Engine::ProcessEnvironment(), Engine::ExecutableDirectory(), TarnwickIdentity());
    try {
        Sdk::DumpEvents(directories.dataPath, out);
        out.flush();
        return 0;
    } catch (const std::exception& error) {
        // Names the directory that was resolved, which tells the user where it looked even when
        // none was given.
        err << "tarnwick: cannot read the events of " << directories.dataPath.string() << ": " << error.what()
            << "\n";
        return 1;
    }
}
