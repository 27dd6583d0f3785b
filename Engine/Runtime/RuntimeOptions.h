#pragma once

#include "Engine/Platform/AppIdentity.h"
#include "Engine/UI/FontStack.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

struct InputRecording;

// How a run of the engine is set up; the executable fills it from its command line.
struct RuntimeOptions {
    // Who runs: its name, folder and source-tree content. No content roots: the source tree's.
    AppIdentity app;
    // No window and no audio device; frames run back to back with a fixed frame time.
    bool headless = false;
    // The fixed frame time of a headless run, seconds.
    double deltaTime = 1.0 / 60.0;
    // Stop after this many frames; none runs until quit.
    std::optional<std::int64_t> frames;
    // Preferences, logs and other data go here; none uses the user's XDG data directory.
    std::optional<std::filesystem::path> dataDirectory;
    // The main content root; none uses the installed copy's content or the app's first content root.
    std::optional<std::filesystem::path> contentDirectory;
    // "WxH@DPI" of the phone screen shown, and "WxH" of the desktop window.
    std::optional<std::string> device;
    std::optional<std::string> window;
    bool offline = false;
    std::optional<std::string> language;
    // A PNG of the frame numbered `screenshotFrame` (1 = the first frame).
    std::optional<std::filesystem::path> screenshot;
    std::int64_t screenshotFrame = 1;
    // Holds a window's frame rate at or below this many frames a second, whatever the game's target:
    // a slower phone on a fast machine. Headless runs are paced by `deltaTime` instead.
    std::optional<std::int32_t> fpsCap;
    // Seed of the scene's random numbers; none draws one (logged, and kept in options()).
    std::optional<std::uint32_t> seed;
    // Writes every frame's platform events and frame time here, for a replay (see InputRecording).
    std::optional<std::filesystem::path> recordInput;
    // What the app keeps in a recording to replay the run with its options: a JSON object's text.
    std::string recordingAppOptions = "{}";
    // Plays this recording back instead of a host's input and clock: headless, on the recorded seed,
    // window and frame times, and stops after its last frame.
    std::shared_ptr<const InputRecording> replay;
    // The font files texts are drawn with, in the order they are tried; none uses Debian's fonts for
    // the system language.
    std::optional<std::vector<FontCandidate>> fontSources;
    // Log lines also go to standard error.
    bool logToConsole = true;
};

} // namespace Engine
