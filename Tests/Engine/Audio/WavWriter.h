/*
 * Assembles a WAV file in memory from settings that a test can change one at a time, including
 * ones that make the file incomplete or unusual. Write emits the RIFF header, then the optional
 * format, odd-sized and data chunks, and fills in the total size last. The settings are not
 * checked against each other or against the data.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Builds RIFF/WAVE files byte by byte, so the tests control every field the decoder reads.
struct WavWriter {
    std::uint16_t encoding = 1; // 1 integer PCM, 3 float, 0xFFFE extensible
    std::uint16_t channels = 1;
    std::uint32_t frequency = 22050;
    std::uint16_t bitsPerSample = 16;
    std::uint16_t subEncoding = 1; // inside the extensible layout
    bool withFormat = true;
    bool withData = true;
    bool withOddChunkBeforeData = false; // a 3-byte chunk that needs its pad byte skipped

    std::vector<std::uint8_t> Write(const std::vector<std::uint8_t>& data) const {
        std::vector<std::uint8_t> out;
        Tag(out, "RIFF");
        U32(out, 0); // patched below
        Tag(out, "WAVE");
        if (withFormat) {
            const bool extensible = encoding == 0xFFFE;
            Tag(out, "fmt ");
            // The plain layout has 16 bytes; the extensible one adds a 2-byte length and the 22
            // bytes it announces.
            U32(out, extensible ? 40 : 16);
            U16(out, encoding);
            U16(out, channels);
            U32(out, frequency);
            // Bytes per frame across the channels: two channels of 24 bits give 6. Times the
            // frequency, this is the byte rate: 22050 * 2 is 44100 by default.
            const std::uint16_t block = static_cast<std::uint16_t>(channels * bitsPerSample / 8);
            U32(out, frequency * block);
            U16(out, block);
            U16(out, bitsPerSample);
            if (extensible) {
                U16(out, 22);
                U16(out, bitsPerSample);
                U32(out, 0);
                U16(out, subEncoding);
                out.insert(out.end(), 14, 0); // rest of the sub-format GUID
            }
        }
        if (withOddChunkBeforeData) {
            Tag(out, "note");
            // The size says 3 although four bytes follow: RIFF pads odd chunks to an even length
            // without counting the pad.
            U32(out, 3);
            out.insert(out.end(), {'a', 'b', 'c', 0});
        }
        if (withData) {
            Tag(out, "data");
            U32(out, static_cast<std::uint32_t>(data.size()));
            out.insert(out.end(), data.begin(), data.end());
        }
        // The RIFF size leaves out its own tag and size field, so a 48-byte file stores 40.
        const auto riffSize = static_cast<std::uint32_t>(out.size() - 8);
        std::memcpy(out.data() + 4, &riffSize, 4);
        return out;
    }

    static std::vector<std::uint8_t> Int16Data(const std::vector<std::int16_t>& samples) {
        std::vector<std::uint8_t> data;
        for (std::int16_t sample : samples) {
            // The cast keeps the bit pattern: -2 becomes 0xFFFE and is written as FE FF.
            U16(data, static_cast<std::uint16_t>(sample));
        }
        return data;
    }

    // Copies exactly four characters without a terminator, so "fmt " needs its trailing space.
    static void Tag(std::vector<std::uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }
    // Low byte first, as RIFF requires; U32 builds on this by writing its low half first.
    static void U16(std::vector<std::uint8_t>& out, std::uint16_t value) {
        out.push_back(static_cast<std::uint8_t>(value));
        out.push_back(static_cast<std::uint8_t>(value >> 8));
    }
    static void U32(std::vector<std::uint8_t>& out, std::uint32_t value) {
        U16(out, static_cast<std::uint16_t>(value));
        U16(out, static_cast<std::uint16_t>(value >> 16));
    }
};
