#pragma once

#include <cstdint>
#include <string>

namespace Engine {

// Where the mix goes.
enum class AudioOutputMode {
    Device,   // the system's sound device (falls back to Silent when there is none)
    Silent,   // mixed in real time and thrown away: sources advance as on a card, nothing is heard
    Loopback, // mixed only when the owner asks (`AudioOutput::Render`), into memory; for tests and tools
};

enum class AudioSpeakers { Mono = 1, Stereo = 2 };

struct AudioOutputConfig {
    AudioOutputMode mode = AudioOutputMode::Device;
    // Empty: the system's default device. Only read in Device mode.
    std::string deviceName;
    // 0: the device's own rate in Device mode, 48000 Hz otherwise.
    std::int32_t sampleRate = 0;
    // Speaker layout of the rendered mix in Silent and Loopback modes; a device keeps its own.
    AudioSpeakers speakers = AudioSpeakers::Stereo;
    bool hrtf = false;
};

} // namespace Engine
