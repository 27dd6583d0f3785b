/*
 * Makes 16-bit sine samples for clips and measures rendered floats by level, peak and frequency.
 * The functions keep no state, and the measurements return 0 for an empty span.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>
#include <span>
#include <vector>

// Test signals and the measurements taken on rendered audio.
namespace Signals {

inline std::vector<std::int16_t> Sine(double hertz, double seconds, std::int32_t rate,
                                      double amplitude = 1.0) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double phase = 2.0 * std::numbers::pi * hertz * static_cast<double>(i) / rate;
        // Scaling by 32767 keeps an amplitude of up to 1.0 within 16 bits; a larger one would not
        // fit.
        samples[i] = static_cast<std::int16_t>(std::lround(32767.0 * amplitude * std::sin(phase)));
    }
    return samples;
}

inline double Rms(std::span<const float> samples) {
    double sum = 0.0;
    for (float sample : samples) {
        sum += static_cast<double>(sample) * sample;
    }
    return samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

inline double Peak(std::span<const float> samples) {
    double peak = 0.0;
    for (float sample : samples) {
        peak = std::max(peak, static_cast<double>(std::abs(sample)));
    }
    return peak;
}

// Frequency from sign changes: a sine crosses zero twice per period.
template <class Sample>
double ZeroCrossingHertz(std::span<const Sample> samples, std::int32_t rate) {
    int crossings = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        // Zero counts as positive, so a sample of exactly 0 is not counted twice. For 440 Hz, 9120
        // samples at 48000 Hz hold about 167 crossings: 167 / 2 * 48000 / 9120 is roughly 439.5.
        if ((samples[i - 1] < 0) != (samples[i] < 0)) {
            ++crossings;
        }
    }
    return samples.empty() ? 0.0 : crossings / 2.0 * rate / static_cast<double>(samples.size());
}

} // namespace Signals
