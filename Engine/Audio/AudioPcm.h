#pragma once

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace Engine {

// Decoded sound: interleaved signed 16-bit samples, one or two channels.
struct AudioPcm {
    std::vector<std::int16_t> samples;
    std::int32_t channels = 1;
    std::int32_t frequency = 0;
};

// A file that is not a sound this engine can decode; the message says why.
class AudioDecodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace Engine
