/*
 * Generates, shapes and combines mono sample buffers. Silence, Chirp and Noise create a buffer of
 * a given length; the other functions change one in place, so the order of calls decides the
 * sound. Times become sample counts through SamplesFor, and both filters take their per-sample
 * strength from Glide and Coefficient. No state survives between calls.
 */
#include "Tools/SoundSynth/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace SoundSynth {

namespace {
// Fractions of a sample are cut off and negative times count as zero; 0.5 s gives 22050 samples.
std::size_t SamplesFor(double seconds) {
    return static_cast<std::size_t>(std::max(0.0, seconds) * kSampleRate);
}

// Turns a cutoff into the share of the remaining distance a one-pole filter moves per sample: 0 at
// 0 Hz, about 0.12 at 900 Hz, nearing 1 for high cutoffs.
double Coefficient(double cutoffHz) {
    return 1.0 - std::exp(-2.0 * std::numbers::pi * cutoffHz / kSampleRate);
}

// Dividing by n - 1 makes the last sample reach `end` exactly; a single sample would divide by
// zero, so it takes `start`.
double Glide(double start, double end, std::size_t i, std::size_t n) {
    return n <= 1 ? start : start + (end - start) * static_cast<double>(i) / static_cast<double>(n - 1);
}
} // namespace

Buffer Silence(double seconds) {
    return Buffer(SamplesFor(seconds), 0.0f);
}

Buffer Chirp(double seconds, double startHz, double endHz) {
    Buffer buffer(SamplesFor(seconds));
    double phase = 0.0;
    const double ratio = endHz / startHz;
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        const double t =
            static_cast<double>(i) / static_cast<double>(std::max<std::size_t>(1, buffer.size()));
        // The phase is summed step by step so the wave stays continuous while its frequency
        // changes. Both frequencies must be above zero for the ratio; 300 to 900 Hz passes about
        // 520 Hz halfway.
        phase += 2.0 * std::numbers::pi * startHz * std::pow(ratio, t) / kSampleRate;
        buffer[i] = static_cast<float>(std::sin(phase));
    }
    return buffer;
}

Buffer Noise(double seconds, std::uint32_t seed) {
    std::mt19937 generator(seed);
    std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
    Buffer buffer(SamplesFor(seconds));
    for (float& sample : buffer) {
        sample = uniform(generator);
    }
    return buffer;
}

void LowPass(Buffer& buffer, double startHz, double endHz) {
    double state = 0.0;
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        state += Coefficient(Glide(startHz, endHz, i, buffer.size())) * (buffer[i] - state);
        buffer[i] = static_cast<float>(state);
    }
}

void HighPass(Buffer& buffer, double startHz, double endHz) {
    double low = 0.0;
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        // What the low-pass tracks is subtracted from the input, so `low` must be updated before
        // the sample is overwritten.
        low += Coefficient(Glide(startHz, endHz, i, buffer.size())) * (buffer[i] - low);
        buffer[i] = static_cast<float>(buffer[i] - low);
    }
}

void Envelope(Buffer& buffer, double attackSeconds, double decaySeconds) {
    // At least one sample of attack avoids a division by zero, and the first sample is always
    // multiplied by 0.
    const double attack = std::max(1.0, attackSeconds * kSampleRate);
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        const double t = static_cast<double>(i);
        const double level = t < attack ? t / attack : std::exp(-(t - attack) / (decaySeconds * kSampleRate));
        buffer[i] *= static_cast<float>(level);
    }
}

void Swell(Buffer& buffer) {
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        buffer[i] *=
            static_cast<float>(std::sin(std::numbers::pi * static_cast<double>(i) /
                                        static_cast<double>(std::max<std::size_t>(1, buffer.size()))));
    }
}

void Gain(Buffer& buffer, float gain) {
    for (float& sample : buffer) {
        sample *= gain;
    }
}

void MixInto(Buffer& target, const Buffer& source, double atSeconds, float gain) {
    // A source running past the end extends the target with silence first. It must be a separate
    // buffer, since resizing would change its length too. Sums are not limited here.
    const std::size_t offset = SamplesFor(atSeconds);
    if (target.size() < offset + source.size()) {
        target.resize(offset + source.size(), 0.0f);
    }
    for (std::size_t i = 0; i < source.size(); ++i) {
        target[offset + i] += source[i] * gain;
    }
}

void FadeOut(Buffer& buffer, double seconds) {
    const std::size_t fade = std::min(SamplesFor(seconds), buffer.size());
    for (std::size_t i = 0; i < fade; ++i) {
        // Counts back from the end, so the very last sample is multiplied by 0.
        buffer[buffer.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    }
}

void Normalize(Buffer& buffer, float peak) {
    float highest = 0.0f;
    for (const float sample : buffer) {
        highest = std::max(highest, std::abs(sample));
    }
    // A silent or empty buffer has no peak to scale from and stays as it is.
    if (highest > 0.0f) {
        Gain(buffer, peak / highest);
    }
}

void MakeLoopable(Buffer& buffer, double crossfadeSeconds) {
    // Capping the fade at half the buffer keeps head and tail from overlapping.
    const std::size_t fade = std::min(SamplesFor(crossfadeSeconds), buffer.size() / 2);
    if (fade == 0) {
        return;
    }
    // The last `fade` samples blend into the first ones; then the tail is dropped, so the end
    // flows into the start.
    const std::size_t tail = buffer.size() - fade;
    for (std::size_t i = 0; i < fade; ++i) {
        const float mix = static_cast<float>(i) / static_cast<float>(fade);
        // Sample 0 becomes the first tail sample, the natural successor of the sample that will
        // end the buffer.
        buffer[i] = buffer[i] * mix + buffer[tail + i] * (1.0f - mix);
    }
    buffer.resize(tail);
}

} // namespace SoundSynth
