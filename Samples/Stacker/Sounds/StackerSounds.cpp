// Writes Stacker's clips (the drop, slice, perfect and miss sounds and the music loop) as WAV files
// into the folder given on the command line, from recipes over the project's sound synthesiser.
#include "Tools/SoundSynth/Synth.h"
#include "Tools/SoundSynth/WavWriter.h"

#include <cmath>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

using SoundSynth::Buffer;

double Note(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// A soft plucked tone: a sine with a little of its second and third harmonic, quick to fade.
Buffer Pluck(double seconds, double hz, double decay) {
    Buffer tone = SoundSynth::Chirp(seconds, hz, hz);
    SoundSynth::MixInto(tone, SoundSynth::Chirp(seconds, hz * 2.0, hz * 2.0), 0.0, 0.3f);
    SoundSynth::MixInto(tone, SoundSynth::Chirp(seconds, hz * 3.0, hz * 3.0), 0.0, 0.08f);
    SoundSynth::Envelope(tone, 0.004, decay);
    return tone;
}

Buffer Thock(double pitchHz, std::uint32_t seed) {
    Buffer knock = SoundSynth::Chirp(0.18, pitchHz, pitchHz * 0.5);
    SoundSynth::Envelope(knock, 0.001, 0.035);
    Buffer body = SoundSynth::Chirp(0.18, pitchHz * 0.35, pitchHz * 0.3);
    SoundSynth::Envelope(body, 0.002, 0.06);
    SoundSynth::MixInto(knock, body, 0.0, 0.6f);
    Buffer click = SoundSynth::Noise(0.05, seed);
    SoundSynth::LowPass(click, 3500, 1500);
    SoundSynth::Envelope(click, 0.0005, 0.008);
    SoundSynth::MixInto(knock, click, 0.0, 0.5f);
    return knock;
}

Buffer Drop() {
    Buffer sound = Thock(520, 1);
    SoundSynth::Normalize(sound, 0.8f);
    return sound;
}

Buffer Slice() {
    Buffer sound = Thock(470, 2);
    Buffer swish = SoundSynth::Noise(0.22, 3);
    SoundSynth::HighPass(swish, 3000, 1200);
    SoundSynth::Swell(swish);
    SoundSynth::MixInto(sound, swish, 0.02, 0.35f);
    SoundSynth::Normalize(sound, 0.8f);
    return sound;
}

Buffer Perfect() {
    Buffer chime = SoundSynth::Silence(0.7);
    const double base = Note(84); // C6
    const double partials[][2] = {{1.0, 1.0}, {2.0, 0.4}, {3.0, 0.18}, {4.2, 0.08}};
    for (const auto& [ratio, level] : partials) {
        Buffer partial = SoundSynth::Chirp(0.7, base * ratio, base * ratio);
        SoundSynth::Envelope(partial, 0.002, 0.35 / ratio);
        SoundSynth::MixInto(chime, partial, 0.0, static_cast<float>(level));
    }
    SoundSynth::MixInto(chime, Thock(520, 4), 0.0, 0.5f);
    SoundSynth::Normalize(chime, 0.75f);
    return chime;
}

Buffer Miss() {
    Buffer fall = SoundSynth::Chirp(0.75, 440, 110);
    SoundSynth::Envelope(fall, 0.01, 0.28);
    Buffer under = SoundSynth::Chirp(0.75, 330, 82);
    SoundSynth::Envelope(under, 0.01, 0.3);
    SoundSynth::MixInto(fall, under, 0.0, 0.5f);
    Buffer thud = SoundSynth::Chirp(0.4, 110, 45);
    SoundSynth::Envelope(thud, 0.002, 0.09);
    SoundSynth::MixInto(fall, thud, 0.45, 0.8f);
    SoundSynth::Normalize(fall, 0.7f);
    return fall;
}

// Folds whatever rang on past `seconds` back onto the start, so the loop's end flows into its start.
void FoldInto(Buffer& buffer, double seconds) {
    const auto length = static_cast<std::size_t>(seconds * SoundSynth::kSampleRate);
    for (std::size_t i = length; i < buffer.size(); ++i) {
        buffer[(i - length) % length] += buffer[i];
    }
    buffer.resize(length, 0.0f);
}

// Eight seconds at 120 beats a minute: Cmaj7, Am7, Fmaj7 and G6, two seconds each, as an arpeggio of
// eighth notes over a bass note per half bar, a kick on the beats and a quiet shaker between them.
Buffer Music() {
    constexpr double beat = 0.5;
    constexpr double eighth = beat / 2.0;
    const int chords[4][4] = {{60, 64, 67, 71}, {57, 60, 64, 67}, {53, 57, 60, 64}, {55, 59, 62, 64}};
    const int basses[4] = {48, 45, 41, 43};
    const int pattern[8] = {0, 2, 1, 3, 2, 3, 1, 2};
    Buffer music = SoundSynth::Silence(8.0);
    for (int chord = 0; chord < 4; ++chord) {
        const double bar = chord * 4 * beat;
        for (int step = 0; step < 8; ++step) {
            const int note = chords[chord][pattern[step]] + 12;
            SoundSynth::MixInto(music, Pluck(0.9, Note(note), 0.22), bar + step * eighth,
                                step % 2 == 0 ? 0.32f : 0.24f);
        }
        for (int half = 0; half < 2; ++half) {
            SoundSynth::MixInto(music, Pluck(1.2, Note(basses[chord]), 0.45), bar + half * 2 * beat, 0.55f);
        }
        // A held pad of the chord, swelling in and out over the bar.
        for (const int note : chords[chord]) {
            Buffer pad = SoundSynth::Chirp(2.0, Note(note), Note(note));
            SoundSynth::Swell(pad);
            SoundSynth::MixInto(music, pad, bar, 0.05f);
        }
        for (int b = 0; b < 4; ++b) {
            Buffer kick = SoundSynth::Chirp(0.25, 120, 45);
            SoundSynth::Envelope(kick, 0.001, 0.07);
            SoundSynth::MixInto(music, kick, bar + b * beat, 0.45f);
            Buffer shaker = SoundSynth::Noise(0.06, static_cast<std::uint32_t>(10 + chord * 4 + b));
            SoundSynth::HighPass(shaker, 6000, 6000);
            SoundSynth::Envelope(shaker, 0.002, 0.015);
            SoundSynth::MixInto(music, shaker, bar + b * beat + eighth, 0.12f);
        }
    }
    FoldInto(music, 8.0);
    SoundSynth::Normalize(music, 0.6f);
    return music;
}

struct Recipe {
    const char* name;
    Buffer (*make)();
    bool loop;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: stacker_sound_synth OUTPUT_FOLDER\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::vector<Recipe> recipes = {
        {"Drop", Drop, false}, {"Slice", Slice, false}, {"Perfect", Perfect, false},
        {"Miss", Miss, false}, {"Music", Music, true},
    };
    for (const Recipe& recipe : recipes) {
        Buffer samples = recipe.make();
        if (!recipe.loop) {
            SoundSynth::FadeOut(samples, 0.01);
        }
        const auto path = folder / (std::string(recipe.name) + ".wav");
        if (!SoundSynth::WriteWav(path, samples, SoundSynth::kSampleRate)) {
            std::cerr << "stacker_sound_synth: cannot write " << path << "\n";
            return 1;
        }
    }
    return 0;
}
