/*
 * Reads a RIFF/WAVE file held in memory as 16-bit mono or stereo samples. ParseWav walks the
 * chunks, then checks the format; ViewWavSamples and DecodeWav both start there, so they throw on
 * the same input. ViewWavSamples offers the data chunk in place when its bytes already are usable
 * samples and returns none otherwise, while DecodeWav converts every accepted format into a new
 * buffer.
 */
#include "Engine/Audio/WavDecoder.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// Assembling the value from single bytes works at any alignment and on any byte order. The caller
// must make sure four bytes remain at `at`.
std::uint32_t ReadU32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

std::uint16_t ReadU16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

// Input too short for the tag gives false instead of a read past the end. `tag` must hold at least
// four characters.
bool HasTag(std::span<const std::uint8_t> bytes, std::size_t at, std::string_view tag) {
    return bytes.size() >= at + 4 && std::memcmp(bytes.data() + at, tag.data(), 4) == 0;
}

struct Format {
    std::uint16_t encoding = 0;
    std::int32_t channels = 0;
    std::int32_t frequency = 0;
    std::int32_t bitsPerSample = 0;
};

// Reads the encoding at byte 0, channels at 2, sample rate at 4 and bits per sample at 14, which
// is why 16 bytes are the minimum. The extensible form needs 26, as its code occupies bytes 24 and
// 25.
Format ReadFormat(std::span<const std::uint8_t> chunk) {
    if (chunk.size() < 16) {
        throw AudioDecodeError("WAV format chunk is too short");
    }
    Format format;
    format.encoding = ReadU16(chunk, 0);
    format.channels = ReadU16(chunk, 2);
    // A rate above 2147483647 turns negative here and is refused by CheckFormat.
    format.frequency = static_cast<std::int32_t>(ReadU32(chunk, 4));
    format.bitsPerSample = ReadU16(chunk, 14);
    if (format.encoding == kFormatExtensible) {
        // The sub-format GUID starts with the plain format code.
        if (chunk.size() < 26) {
            throw AudioDecodeError("WAV extensible format chunk is too short");
        }
        format.encoding = ReadU16(chunk, 24);
    }
    return format;
}

std::int16_t ToInt16(std::span<const std::uint8_t> sample, const Format& format) {
    if (format.encoding == kFormatFloat) {
        float value = 0.0f;
        // Copied because the sample may not be aligned for a float.
        std::memcpy(&value, sample.data(), sizeof value);
        // NaN and infinities become silence; clamping keeps the rounded result within 16 bits, so
        // 1.0 gives 32767 and -1.0 gives -32767.
        value = std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
        return static_cast<std::int16_t>(std::lround(value * 32767.0f));
    }
    switch (format.bitsPerSample) {
    case 8:
        // 8-bit WAV samples are unsigned with silence at 128: 0 gives -32768, 128 gives 0 and 255
        // gives 32512.
        return static_cast<std::int16_t>((sample[0] - 128) * 256);
    case 16:
        return static_cast<std::int16_t>(ReadU16(sample, 0));
    default: // 24 and 32 bits: the top two bytes of the little-endian value
        // That is bytes 1 and 2 of a 24-bit sample, 2 and 3 of a 32-bit one. The lower bits are
        // dropped without rounding.
        return static_cast<std::int16_t>(ReadU16(sample, sample.size() - 2));
    }
}

// Callers divide by the frame size after this, and the limits on channels and bits keep it from
// being zero.
void CheckFormat(const Format& format) {
    if (format.encoding != kFormatPcm && format.encoding != kFormatFloat) {
        throw AudioDecodeError("WAV encoding " + std::to_string(format.encoding) + " is not PCM");
    }
    if (format.channels != 1 && format.channels != 2) {
        throw AudioDecodeError("WAV with " + std::to_string(format.channels) +
                               " channels (mono or stereo only)");
    }
    const bool intBits = format.bitsPerSample == 8 || format.bitsPerSample == 16 ||
                         format.bitsPerSample == 24 || format.bitsPerSample == 32;
    if ((format.encoding == kFormatPcm && !intBits) ||
        (format.encoding == kFormatFloat && format.bitsPerSample != 32)) {
        throw AudioDecodeError("WAV with " + std::to_string(format.bitsPerSample) + "-bit samples");
    }
    if (format.frequency <= 0) {
        throw AudioDecodeError("WAV sample rate is not positive");
    }
}

} // namespace

bool LooksLikeWav(std::span<const std::uint8_t> bytes) {
    return HasTag(bytes, 0, "RIFF") && HasTag(bytes, 8, "WAVE");
}

namespace {

struct ParsedWav {
    Format format;
    std::span<const std::uint8_t> data;
};

// The format and data chunks may come in either order, and a later duplicate replaces an earlier
// one. Other chunks are skipped.
ParsedWav ParseWav(std::span<const std::uint8_t> bytes) {
    if (!LooksLikeWav(bytes)) {
        throw AudioDecodeError("not a RIFF/WAVE file");
    }
    std::optional<Format> format;
    std::optional<std::span<const std::uint8_t>> data;
    // Chunks start after the 12 bytes of "RIFF", size and "WAVE". Requiring a whole 8-byte chunk
    // header also keeps the subtraction below from wrapping.
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::uint32_t declared = ReadU32(bytes, at + 4);
        const std::size_t size =
            std::min<std::size_t>(declared, bytes.size() - at - 8); // tolerate truncation
        const auto body = bytes.subspan(at + 8, size);
        if (HasTag(bytes, at, "fmt ")) {
            format = ReadFormat(body);
        } else if (HasTag(bytes, at, "data")) {
            data = body;
        }
        // A 5-byte chunk advances by 8 + 5 + 1 = 14. If the final pad byte is absent, `at` ends up
        // past the end and the loop stops.
        at += 8 + size + (size & 1); // chunks are padded to even sizes
    }
    if (!format) {
        throw AudioDecodeError("WAV has no format chunk");
    }
    if (!data) {
        throw AudioDecodeError("WAV has no data chunk");
    }
    CheckFormat(*format);
    return {*format, *data};
}

} // namespace

std::optional<WavSamplesView> ViewWavSamples(std::span<const std::uint8_t> bytes) {
    const ParsedWav wav = ParseWav(bytes);
    const auto address = reinterpret_cast<std::uintptr_t>(wav.data.data());
    // Reading the bytes in place as int16_t needs 16-bit PCM, a little-endian machine and an
    // aligned address; otherwise the caller gets none.
    if (wav.format.encoding != kFormatPcm || wav.format.bitsPerSample != 16 ||
        std::endian::native != std::endian::little || address % alignof(std::int16_t) != 0) {
        return std::nullopt;
    }
    // Rounds down to whole frames: 10 bytes of stereo make 2 frames, so 4 samples, and the last 2
    // bytes are left out.
    const std::size_t frames =
        wav.data.size() / (sizeof(std::int16_t) * static_cast<std::size_t>(wav.format.channels));
    // The data chunk is the samples themselves: little-endian 16-bit integers, suitably aligned.
    const auto* first = reinterpret_cast<const std::int16_t*>(wav.data.data());
    return WavSamplesView{{first, frames * static_cast<std::size_t>(wav.format.channels)},
                          wav.format.channels,
                          wav.format.frequency};
}

AudioPcm DecodeWav(std::span<const std::uint8_t> bytes) {
    const auto [format, data] = ParseWav(bytes);
    const std::size_t sampleBytes = static_cast<std::size_t>(format.bitsPerSample / 8);
    const std::size_t frameBytes = sampleBytes * static_cast<std::size_t>(format.channels);
    // 20 bytes of 24-bit stereo, at 6 bytes a frame, make 3 frames and 6 samples. Rounding down
    // keeps each subspan in the loop within the data.
    const std::size_t frames = data.size() / frameBytes;
    AudioPcm pcm;
    pcm.channels = format.channels;
    pcm.frequency = format.frequency;
    pcm.samples.resize(frames * static_cast<std::size_t>(format.channels));
    for (std::size_t i = 0; i < pcm.samples.size(); ++i) {
        pcm.samples[i] = ToInt16(data.subspan(i * sampleBytes, sampleBytes), format);
    }
    return pcm;
}

} // namespace Engine
