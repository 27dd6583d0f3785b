/*
 * Looks for signs of a PulseAudio server, ALSA cards or configuration, a sndio server and an OSS
 * device, and turns the result into an exclusion list for OpenAL Soft. ReadSoundSystemFacts
 * gathers the facts through the environment lookup and root directory it is given;
 * OpenAlDriverExclusions builds the text from those facts alone; ChooseOpenAlDrivers joins the two
 * on the real process. One hint is enough to keep a back end in.
 */
#include "Engine/Audio/OpenAlDrivers.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <system_error>
#include <vector>

namespace Engine {
namespace {

// The error_code overload does not throw: a path that cannot be examined counts as absent.
bool Exists(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

// A file with a line that sets `key` (not one of the commented-out defaults the packages ship).
bool SetsKey(const std::filesystem::path& file, std::string_view key) {
    // A file that cannot be opened yields no lines, so it sets nothing.
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::size_t at = 0;
        while (at < line.size() && std::isspace(static_cast<unsigned char>(line[at])) != 0) {
            ++at;
        }
        // A blank line leaves `at` equal to line.size(), which compare accepts, and the empty rest
        // does not match. A line starting with # or ; fails on its first character.
        if (line.compare(at, key.size(), key) == 0) {
            return true;
        }
    }
    return false;
}

// Environment and socket checks come first; configuration files are read only when those found
// nothing.
bool PulseMayAnswer(const EnvironmentVariable& environment, const std::filesystem::path& root) {
    if (environment("PULSE_SERVER")) {
        return true;
    }
    if (const auto runtime = environment("PULSE_RUNTIME_PATH"); runtime && Exists(*runtime + "/native")) {
        return true;
    }
    if (const auto runtime = environment("XDG_RUNTIME_DIR"); runtime && Exists(*runtime + "/pulse/native")) {
        return true;
    }
    if (Exists(root / "run/pulse/native") || Exists(root / "var/run/pulse/native") ||
        Exists(root / "usr/bin/pulseaudio")) {
        return true;
    }
    std::vector<std::filesystem::path> clientConfigs{root / "etc/pulse/client.conf"};
    if (const auto config = environment("XDG_CONFIG_HOME")) {
        clientConfigs.emplace_back(*config + "/pulse/client.conf");
    } else if (const auto home = environment("HOME")) {
        clientConfigs.emplace_back(*home + "/.config/pulse/client.conf");
    }
    std::error_code error;
    // A missing directory sets `error` and gives the end iterator, so the loop is skipped.
    for (const auto& entry : std::filesystem::directory_iterator(root / "etc/pulse/client.conf.d", error)) {
        clientConfigs.push_back(entry.path());
    }
    for (const auto& config : clientConfigs) {
        if (SetsKey(config, "default-server")) {
            return true;
        }
    }
    return false;
}

bool AlsaMayPlay(const EnvironmentVariable& environment, const std::filesystem::path& root) {
    if (environment("ALSA_CONFIG_PATH") || Exists(root / "etc/asound.conf")) {
        return true;
    }
    if (const auto home = environment("HOME"); home && Exists(*home + "/.asoundrc")) {
        return true;
    }
    // The kernel lists each card as " N [id ]: ..."; without cards the file is absent or says so.
    std::ifstream cards(root / "proc/asound/cards");
    std::string line;
    while (std::getline(cards, line)) {
        // " 0 [PCH ]: ..." has a digit at index 1 and counts as a card; "--- no soundcards ---"
        // starts with a dash and does not.
        const std::size_t at = line.find_first_not_of(' ');
        if (at != std::string::npos && std::isdigit(static_cast<unsigned char>(line[at])) != 0) {
            return true;
        }
    }
    return false;
}

#if !defined(__EMSCRIPTEN__)
std::optional<std::string> ProcessVariable(std::string_view name) {
    // The copy supplies the terminating null that getenv needs and a string_view may lack. A
    // variable set to nothing still counts as present.
    const char* value = std::getenv(std::string(name).c_str());
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}
#endif

} // namespace

std::optional<std::string> OpenAlDriverExclusions(const SoundSystemFacts& facts) {
    if (facts.driversChosen || facts.pulseMayAnswer) {
        // With a server, PulseAudio is taken and ALSA never probed.
        return std::nullopt;
    }
    // The closing comma of the list matters: it tells OpenAL Soft to go on to the back ends not
    // named. With no ALSA, sndio or OSS the result is "-pulse,-alsa,-sndio,-port,-oss,-null,";
    // with all three it is "-pulse,-null,".
    std::string left = "-pulse,";
    if (!facts.alsaMayPlay) {
        left += facts.sndioServerMayAnswer ? "-alsa,-port," : "-alsa,-sndio,-port,";
    }
    if (!facts.ossDeviceExists) {
        left += "-oss,";
    }
    return left + "-null,";
}

SoundSystemFacts ReadSoundSystemFacts(const EnvironmentVariable& environment,
                                      const std::filesystem::path& root) {
    SoundSystemFacts facts;
    facts.driversChosen = environment("ALSOFT_DRIVERS").has_value();
    // When the user has chosen, nothing is probed and the other facts keep their defaults.
    if (!facts.driversChosen) {
        facts.pulseMayAnswer = PulseMayAnswer(environment, root);
        facts.alsaMayPlay = AlsaMayPlay(environment, root);
        // sndiod makes its sockets in /tmp/sndio; AUDIODEVICE names another server.
        facts.sndioServerMayAnswer = environment("AUDIODEVICE").has_value() || Exists(root / "tmp/sndio");
        facts.ossDeviceExists = Exists(root / "dev/dsp");
    }
    return facts;
}

void ChooseOpenAlDrivers() {
#if !defined(__EMSCRIPTEN__)
    // The browser's OpenAL is not OpenAL Soft and probes nothing.
    static const bool chosen = [] {
        const auto exclusions = OpenAlDriverExclusions(ReadSoundSystemFacts(ProcessVariable, "/"));
        // The last argument, 0, keeps setenv from replacing an existing value.
        return exclusions && setenv("ALSOFT_DRIVERS", exclusions->c_str(), 0) == 0;
    }();
    static_cast<void>(chosen);
#endif
}

} // namespace Engine
