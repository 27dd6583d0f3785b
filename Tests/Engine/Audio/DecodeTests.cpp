/*
 * Checks decoding of WAV and Ogg Vorbis bytes into interleaved signed 16-bit samples, and the clip
 * type that holds such samples. WAV inputs are assembled in memory from a configurable writer, so
 * each case varies the header or the data, while Vorbis inputs come mostly from stored files.
 * Failure cases look for a piece of the error message, so a file refused for the wrong reason
 * fails the test as well.
 */
#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioDecoder.h"
#include "Engine/Audio/WavDecoder.h"
#include "Signals.h"
#include "WavWriter.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using Engine::AudioDecodeError;
using Engine::DecodeAudio;

namespace {

// One row of the format table: the writer supplies the header, data holds the raw sample bytes in
// that format, and expected holds the values after conversion to 16 bits.
struct WavCase {
    std::string label;
    WavWriter writer;
    std::vector<std::uint8_t> data;
    std::vector<std::int16_t> expected;
};

// Copies each float's bit pattern rather than converting its value: 0.5f goes in as 0x3F000000,
// where a cast to an integer would give 0.
std::vector<std::uint8_t> FloatData(std::initializer_list<float> values) {
    std::vector<std::uint8_t> data;
    for (float value : values) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, 4);
        WavWriter::U32(data, bits);
    }
    return data;
}

// Encoding 1 is integer PCM, 3 is float, and 0xFFFE is the extensible format, whose real encoding
// sits in a sub-format field. Fields not set here keep the writer's defaults, among them the 22050
// Hz the tests expect.
WavWriter With(std::uint16_t encoding, std::uint16_t channels, std::uint16_t bits) {
    WavWriter writer;
    writer.encoding = encoding;
    writer.channels = channels;
    writer.bitsPerSample = bits;
    return writer;
}

} // namespace

TEST(WavDecode, SampleFormatsBecomeSigned16Bit) {
    WavWriter padded = With(1, 2, 16);
    padded.withOddChunkBeforeData = true;
    WavWriter extensible = With(0xFFFE, 1, 16);
    // Worked values: 8-bit samples are centred on 128, so 255 gives (255 - 128) * 256 = 32512 and
    // 0 gives -32768. 24-bit samples are little-endian and keep their upper 16 bits, so 0x123456
    // gives 0x1234. Floats scale by 32767, so 0.5 gives 16383.5, rounded to 16384, and 2.0 is
    // clamped to 1.0 first.
    const std::vector<WavCase> cases = {
        {"16-bit mono",
         With(1, 1, 16),
         WavWriter::Int16Data({0, 1000, -1000, 32767, -32768}),
         {0, 1000, -1000, 32767, -32768}},
        {"16-bit stereo after a padded chunk", padded, WavWriter::Int16Data({1, 2, 3, 4}), {1, 2, 3, 4}},
        {"8-bit unsigned", With(1, 1, 8), {128, 255, 0}, {0, 32512, -32768}},
        {"24-bit", With(1, 1, 24), {0x56, 0x34, 0x12, 0x00, 0x00, 0x80}, {0x1234, -32768}},
        {"32-bit float, clamped", With(3, 1, 32), FloatData({0.5f, -1.0f, 2.0f}), {16384, -32767, 32767}},
        {"extensible PCM", extensible, WavWriter::Int16Data({7, -7}), {7, -7}},
    };
    for (const WavCase& c : cases) {
        SCOPED_TRACE(c.label);
        // The view taken below points into this buffer, so the buffer has to outlive it.
        const std::vector<std::uint8_t> file = c.writer.Write(c.data);
        const auto pcm = DecodeAudio(file);
        EXPECT_EQ(pcm.channels, c.writer.channels);
        EXPECT_EQ(pcm.frequency, 22050);
        EXPECT_EQ(pcm.samples, c.expected);
        // 16-bit integer PCM is seen in place, as the same samples; every other layout is decoded.
        const auto view = Engine::ViewWavSamples(file);
        // Bit depth alone decides here because the table's 16-bit rows are all integer PCM, the
        // extensible one included.
        ASSERT_EQ(view.has_value(), c.writer.bitsPerSample == 16);
        if (view) {
            EXPECT_EQ(std::vector<std::int16_t>(view->samples.begin(), view->samples.end()), c.expected);
            EXPECT_EQ(view->channels, pcm.channels);
            EXPECT_EQ(view->frequency, pcm.frequency);
            const auto* at = reinterpret_cast<const std::uint8_t*>(view->samples.data());
            EXPECT_TRUE(at >= file.data() && at < file.data() + file.size()) << "inside the file's bytes";
        }
    }
}

TEST(WavDecode, MalformedFilesFailWithAReason) {
    WavWriter noFormat;
    noFormat.withFormat = false;
    WavWriter noData;
    noData.withData = false;
    // The outer tag is the accepted extensible one, so the refusal has to come from the encoding
    // inside it.
    WavWriter compressedInside = With(0xFFFE, 1, 16);
    compressedInside.subEncoding = 2;
    // The three-channel row carries six bytes, one whole 16-bit frame, so the channel count is its
    // only fault.
    const std::vector<std::pair<std::vector<std::uint8_t>, std::string>> cases = {
        {{'J', 'U', 'N', 'K', 0, 0, 0, 0}, "not a WAV or Ogg Vorbis file"},
        {noFormat.Write({0, 0}), "no format chunk"},
        {noData.Write({}), "no data chunk"},
        {With(1, 3, 16).Write({0, 0, 0, 0, 0, 0}), "3 channels"},
        {With(2, 1, 4).Write({0, 0}), "not PCM"},
        {compressedInside.Write({0, 0}), "not PCM"},
        {With(1, 1, 12).Write({0, 0}), "12-bit"},
    };
    for (const auto& [bytes, reason] : cases) {
        SCOPED_TRACE(reason);
        try {
            DecodeAudio(bytes);
            ADD_FAILURE() << "decoded a malformed file";
        } catch (const AudioDecodeError& error) {
            EXPECT_NE(std::string(error.what()).find(reason), std::string::npos) << error.what();
        }
    }
}

TEST(VorbisDecode, StereoFixtureKeepsBothChannels) {
    // 0.25 s at 44.1 kHz: 440 Hz on the left, 660 Hz on the right.
    const auto pcm =
        Engine::DecodeAudioFile(TARNWICK_SOURCE_DIR "/Tests/Engine/Audio/Fixtures/tone_440_660_stereo.ogg");
    ASSERT_EQ(pcm.channels, 2);
    EXPECT_EQ(pcm.frequency, 44100);
    const std::size_t frames = pcm.samples.size() / 2;
    // 0.25 s * 44100 Hz = 11025 frames, with some slack for the length of the encoded stream.
    EXPECT_NEAR(static_cast<double>(frames), 11025.0, 64.0);
    std::vector<std::int16_t> left;
    std::vector<std::int16_t> right;
    for (std::size_t i = 0; i < frames; ++i) {
        // Samples are interleaved, left at even indexes and right at odd ones. The two tones lie
        // 220 Hz apart, so swapped or mixed channels would miss the 8 Hz tolerance below.
        left.push_back(pcm.samples[2 * i]);
        right.push_back(pcm.samples[2 * i + 1]);
    }
    EXPECT_NEAR(Signals::ZeroCrossingHertz<std::int16_t>(left, 44100), 440.0, 8.0);
    EXPECT_NEAR(Signals::ZeroCrossingHertz<std::int16_t>(right, 44100), 660.0, 8.0);
}

TEST(VorbisDecode, CorruptStreamFails) {
    std::vector<std::uint8_t> bytes = {'O', 'g', 'g', 'S'};
    // Only the four-byte Ogg tag is genuine; resize fills the other 196 bytes with the same value.
    bytes.resize(200, 0x5A);
    EXPECT_THROW(DecodeAudio(bytes), AudioDecodeError);
}

// Headers declaring sizes the decoder would allocate in wrapping 32-bit arithmetic (gigabytes, or an
// abort under the sanitizers), kept in the fuzz corpus.
TEST(VorbisDecode, HeadersDeclaringRunawaySizesAreRefusedBeforeDecoding) {
    // Each file is paired with the text its refusal must contain, which ties it to the declared
    // size being checked.
    const std::pair<const char*, const char*> cases[] = {
        {"comment-count-past-its-packet.ogg", "comment"},
        {"codebook-of-16m-entries.ogg", "codebook 0 declares 16777215 entries"},
        {"vendor-length-past-its-packet.ogg", "vendor text of 2974456347 bytes"}, // a page cut short
    };
    for (const auto& [file, reason] : cases) {
        try {
            Engine::DecodeAudioFile(std::string(TARNWICK_SOURCE_DIR "/Tests/Fuzz/Corpus/OggVorbisAudio/") +
                                    file);
            ADD_FAILURE() << file << " decoded";
        } catch (const AudioDecodeError& error) {
            EXPECT_NE(std::string(error.what()).find(reason), std::string::npos) << error.what();
        }
    }
}

TEST(AudioClip, DescribesItsSamples) {
    // 22050 values in two channels make 11025 samples per channel, and 11025 / 22050 Hz = 0.5 s.
    const auto clip = Engine::AudioClip::FromSamples("beep", std::vector<std::int16_t>(2 * 11025), 2, 22050);
    EXPECT_EQ(clip->name(), "beep");
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->samples(), 11025);
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
    // Three values fill one three-channel frame exactly, so it is the channel count that is
    // refused; in the next line the same three values cannot be split into stereo frames.
    EXPECT_THROW(Engine::AudioClip::FromSamples("bad", {0, 0, 0}, 3, 22050), std::invalid_argument);
    EXPECT_THROW(Engine::AudioClip::FromSamples("odd", {0, 0, 0}, 2, 22050), std::invalid_argument);
    EXPECT_THROW(Engine::AudioClip::FromSamples("rate", {0}, 1, 0), std::invalid_argument);
}
