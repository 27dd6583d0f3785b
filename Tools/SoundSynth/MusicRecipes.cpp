#include "Tools/SoundSynth/MusicRecipes.h"

#include "Tools/SoundSynth/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <random>

namespace SoundSynth {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

double MidiHz(int note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// A tone with a few harmonics of falling level: `brightness` 0 is a sine, 1 close to a saw.
// Attack, then an exponential decay, and a short release at the end so nothing clicks.
void AddTone(Buffer& target, double at, double seconds, double hz, float gain, double brightness,
             double attack, double decay) {
    const auto start = static_cast<std::size_t>(at * kSampleRate);
    const auto count = static_cast<std::size_t>(seconds * kSampleRate);
    if (target.size() < start + count) {
        target.resize(start + count, 0.0f);
    }
    const double release = std::min(0.03, seconds * 0.5);
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        double level = t < attack ? t / attack : std::exp(-(t - attack) / decay);
        if (seconds - t < release) {
            level *= (seconds - t) / release;
        }
        double value = 0.0;
        double partialLevel = 1.0;
        for (int harmonic = 1; harmonic <= 4; ++harmonic) {
            value += partialLevel * std::sin(kTwoPi * hz * harmonic * t);
            partialLevel *= brightness * 0.5;
        }
        target[start + i] += static_cast<float>(gain * level * value);
    }
}

// Soft drums: a round kick, a brushed snare and a quiet closed hat.
void AddKick(Buffer& target, double at, float gain) {
    const auto start = static_cast<std::size_t>(at * kSampleRate);
    const auto count = static_cast<std::size_t>(0.35 * kSampleRate);
    target.resize(std::max(target.size(), start + count), 0.0f);
    double phase = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        phase += kTwoPi * (45.0 + 75.0 * std::exp(-t / 0.03)) / kSampleRate;
        target[start + i] += static_cast<float>(gain * std::exp(-t / 0.09) * std::sin(phase));
    }
}

void AddNoiseHit(Buffer& target, double at, double seconds, double highPassHz, double decay, float gain,
                 std::uint32_t seed) {
    Buffer hit = Noise(seconds, seed);
    HighPass(hit, highPassHz, highPassHz);
    Envelope(hit, 0.001, decay);
    MixInto(target, hit, at, gain);
}

struct Theme {
    double bpm;
    std::array<std::array<int, 4>, 8> chords; // per two bars: bass root, then three chord tones (MIDI)
    std::array<int, 8> arpeggio;              // eighth notes over one bar: chord tone index, +3 per octave up
    std::array<int, 32> melody;               // per half bar, scale steps above melodyRoot; -99 rests
    int melodyRoot;                           // MIDI note of scale step 0
    std::array<int, 7> scale;                 // semitones of the seven steps
    double padBrightness;
    double pluckDecay;
    float drumGain;
    bool halfTimeSnare;
};

// Renders 16 bars of 4/4; what rings past the end is folded back onto the start, so the loop
// is seamless.
Buffer Render(const Theme& theme) {
    const double beat = 60.0 / theme.bpm;
    const double bar = 4.0 * beat;
    const double length = 16.0 * bar;
    Buffer music = Silence(length + 3.0);
    std::mt19937 hatSeeds(7);
    for (int barIndex = 0; barIndex < 16; ++barIndex) {
        const auto& chord = theme.chords[static_cast<std::size_t>(barIndex / 2)];
        const double barStart = barIndex * bar;
        // Pad: the three chord tones held over the bar.
        for (int tone = 1; tone < 4; ++tone) {
            AddTone(music, barStart, bar, MidiHz(chord[static_cast<std::size_t>(tone)]), 0.05f,
                    theme.padBrightness, 0.4, 3.0);
        }
        // Bass: root on every beat, the fifth on the last eighth.
        for (int b = 0; b < 4; ++b) {
            AddTone(music, barStart + b * beat, beat * 0.9, MidiHz(chord[0]), 0.22f, 0.4, 0.01, beat * 0.6);
        }
        AddTone(music, barStart + 3.5 * beat, beat * 0.45, MidiHz(chord[0] + 7), 0.14f, 0.4, 0.01,
                beat * 0.3);
        // Arpeggio: plucked chord tones an octave up.
        for (int step = 0; step < 16; step += 2) {
            const int index = theme.arpeggio[static_cast<std::size_t>(step / 2)];
            const int note = chord[static_cast<std::size_t>(1 + index % 3)] + 12 * (1 + index / 3);
            AddTone(music, barStart + step * beat / 4.0, beat, MidiHz(note), 0.07f, 0.3, 0.003,
                    theme.pluckDecay);
        }
        // Melody: a bell-like lead, two notes a bar.
        for (int half = 0; half < 2; ++half) {
            const int step = theme.melody[static_cast<std::size_t>(barIndex * 2 + half)];
            if (step == -99) {
                continue;
            }
            const int octave = step / 7;
            const int note = theme.melodyRoot + 12 * octave + theme.scale[static_cast<std::size_t>(step % 7)];
            AddTone(music, barStart + half * 2.0 * beat, 2.0 * beat, MidiHz(note), 0.09f, 0.15, 0.01, 0.7);
        }
        // Drums.
        for (int b = 0; b < 4; ++b) {
            const double at = barStart + b * beat;
            if (b == 0 || (b == 2 && !theme.halfTimeSnare)) {
                AddKick(music, at, 0.5f * theme.drumGain);
            }
            if ((theme.halfTimeSnare && b == 2) || (!theme.halfTimeSnare && (b == 1 || b == 3))) {
                AddNoiseHit(music, at, 0.25, 1200, 0.06, 0.12f * theme.drumGain, hatSeeds());
            }
            AddNoiseHit(music, at + beat * 0.5, 0.06, 6000, 0.012, 0.06f * theme.drumGain, hatSeeds());
        }
    }
    const auto loopSamples = static_cast<std::size_t>(length * kSampleRate);
    for (std::size_t i = loopSamples; i < music.size(); ++i) {
        music[i - loopSamples] += music[i];
    }
    music.resize(loopSamples);
    Normalize(music, 0.7f);
    return music;
}

// Bright and driving, in C major: C - G - Am - F twice.
Buffer LevelsTheme() {
    static const Theme theme{
        .bpm = 120.0,
        .chords = {{{36, 60, 64, 67},
                    {43, 59, 62, 67},
                    {45, 60, 64, 69},
                    {41, 60, 65, 69},
                    {36, 60, 64, 67},
                    {43, 59, 62, 67},
                    {45, 60, 64, 69},
                    {41, 60, 65, 69}}},
        .arpeggio = {0, 1, 2, 3, 2, 1, 0, 1},
        .melody = {4, 2, 4, 5, 4, 1, -99, 1, 2, 0, 2, 4, 5, 3, -99, 2,
                   4, 2, 4, 7, 6, 4, -99, 1, 2, 4, 5, 4, 3, 1, 0,   -99},
        .melodyRoot = 72,
        .scale = {0, 2, 4, 5, 7, 9, 11},
        .padBrightness = 0.5,
        .pluckDecay = 0.18,
        .drumGain = 1.0f,
        .halfTimeSnare = false,
    };
    return Render(theme);
}

// Calmer and colder, in A minor with bells: Am - F - C - G twice, half-time drums.
Buffer SnowTheme() {
    static const Theme theme{
        .bpm = 96.0,
        .chords = {{{33, 57, 60, 64},
                    {29, 57, 60, 65},
                    {36, 55, 60, 64},
                    {31, 55, 59, 62},
                    {33, 57, 60, 64},
                    {29, 57, 60, 65},
                    {36, 55, 60, 64},
                    {31, 55, 59, 62}}},
        .arpeggio = {0, 2, 4, 2, 1, 3, 5, 3},
        .melody = {5, -99, 7, 6, 5, -99, 3, -99, 4, -99, 5, 4, 2, -99, -99, -99,
                   5, -99, 7, 9, 8, -99, 7, -99, 6, 5,   4, 2, 1, -99, -99, -99},
        .melodyRoot = 69,
        .scale = {0, 2, 3, 5, 7, 8, 10},
        .padBrightness = 0.25,
        .pluckDecay = 0.45,
        .drumGain = 0.6f,
        .halfTimeSnare = true,
    };
    return Render(theme);
}

} // namespace

const std::vector<Recipe>& GameMusic() {
    static const std::vector<Recipe> recipes = {
        {"MusicLevels", LevelsTheme, true},
        {"MusicSnow", SnowTheme, true},
    };
    return recipes;
}

} // namespace SoundSynth
