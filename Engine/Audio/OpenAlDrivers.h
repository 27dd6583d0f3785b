#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// What this machine offers the two back ends OpenAL Soft tries first on Linux. Each probe that
// cannot succeed still costs: PulseAudio's starts a client thread and tries to connect, ALSA's reads
// and parses the whole ALSA configuration before it finds no card; together they kept half a megabyte
// or more of library pages resident for nothing on a machine without sound.
struct SoundSystemFacts {
    // ALSOFT_DRIVERS is set already: the user's choice stands.
    bool driversChosen = false;
    // A PulseAudio (or PipeWire) server may answer: one is named, its socket exists, a client
    // configuration names one, or the daemon is installed and could be started.
    bool pulseMayAnswer = true;
    // ALSA lists a card, or an ALSA configuration exists that may define devices without one.
    // OpenAL Soft's sndio and PortAudio back ends reach the sound card through ALSA on Linux as well
    // (and probe it the same way), unless a sndio server runs.
    bool alsaMayPlay = true;
    bool sndioServerMayAnswer = true;
    // The OSS back end opens /dev/dsp (and says so on the console when it cannot).
    bool ossDeviceExists = true;
};

// The ALSOFT_DRIVERS value that leaves out the back ends that cannot play here, or none when the
// library's own order should stand. Only a server that cannot be there is left out, so a desktop
// with sound probes as before; the null back end is left out with it, so that a machine without
// sound still finds no device and the runtime falls back to its own silent output, as it did.
std::optional<std::string> OpenAlDriverExclusions(const SoundSystemFacts& facts);

using EnvironmentVariable = std::function<std::optional<std::string>(std::string_view name)>;
// Reads the facts from the environment and from the files under `root` ("/" on a real system).
SoundSystemFacts ReadSoundSystemFacts(const EnvironmentVariable& environment,
                                      const std::filesystem::path& root);

// Sets ALSOFT_DRIVERS for this process when back ends can be left out. Call before the sound device
// is opened and before other threads start (it changes the environment); later calls do nothing.
void ChooseOpenAlDrivers();

} // namespace Engine
