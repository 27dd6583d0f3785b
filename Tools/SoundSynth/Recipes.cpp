/*
 * Builds each effect as a chain of synth calls: generate a tone or seeded noise, filter it, shape
 * its loudness, mix in further layers, then scale the result to a peak. GameSounds pairs the
 * finished builders with clip names, and a caller runs them through Recipe::make. The builders
 * share no state, so they can run in any order. Within a clip the scaling comes after the last
 * mix, because added layers can push the sum past full scale.
 */
#include "Tools/SoundSynth/Recipes.h"

#include <cmath>
#include <numbers>

namespace SoundSynth {

namespace {
// A struck metal or glass tone: a few inharmonic partials decaying at their own rates.
Buffer Bell(double seconds, double baseHz, double decaySeconds) {
    Buffer bell = Silence(seconds);
    const double partials[][2] = {{1.0, 1.0}, {2.76, 0.5}, {5.4, 0.25}, {8.93, 0.12}};
    for (const auto& [ratio, level] : partials) {
        Buffer partial = Chirp(seconds, baseHz * ratio, baseHz * ratio);
        // Higher partials die sooner: with a 0.05 s decay the 5.4 partial gets about 0.009 s, so
        // the tone starts bright and settles on baseHz.
        Envelope(partial, 0.002, decaySeconds / ratio);
        MixInto(bell, partial, 0.0, static_cast<float>(level));
    }
    return bell;
}

// The two filters leave a moving band of noise whose lower edge sits at 30% of the upper one: 600
// to 3500 Hz gives a floor of 180 to 1050 Hz. The result is not normalized; callers do that after
// mixing.
Buffer Whoosh(double seconds, double fromHz, double toHz, std::uint32_t seed) {
    Buffer noise = Noise(seconds, seed);
    LowPass(noise, fromHz, toHz);
    HighPass(noise, fromHz * 0.3, toHz * 0.3);
    Swell(noise);
    return noise;
}

Buffer HookThrow() {
    Buffer sound = Whoosh(0.28, 600, 3500, 11);
    Buffer zip = Chirp(0.28, 300, 900);
    Swell(zip);
    MixInto(sound, zip, 0.0, 0.15f);
    Normalize(sound, 0.8f);
    return sound;
}

Buffer HookClutch() {
    Buffer click = Noise(0.03, 12);
    HighPass(click, 2000, 2000);
    Envelope(click, 0.0005, 0.006);
    Buffer clank = Bell(0.25, 1150, 0.05);
    MixInto(clank, click, 0.0, 1.0f);
    Normalize(clank, 0.8f);
    return clank;
}

Buffer HookRetract() {
    Buffer sound = Whoosh(0.22, 3000, 500, 13);
    Buffer reel = Chirp(0.22, 900, 250);
    Envelope(reel, 0.01, 0.12);
    MixInto(sound, reel, 0.0, 0.25f);
    Normalize(sound, 0.7f);
    return sound;
}

// Both decays scale with the length, and the debris fades before the thump: 0.45 s gives time
// constants of about 0.08 s and 0.11 s.
Buffer Crash(double thumpHz, double seconds, std::uint32_t seed) {
    Buffer thump = Chirp(seconds, thumpHz, thumpHz * 0.4);
    Envelope(thump, 0.002, seconds * 0.25);
    Buffer debris = Noise(seconds, seed);
    LowPass(debris, 5000, 600);
    Envelope(debris, 0.001, seconds * 0.18);
    MixInto(thump, debris, 0.0, 0.7f);
    Normalize(thump, 0.9f);
    return thump;
}

// Recipe::make takes no arguments, so small wrappers like this one fix the parameters of a shared
// builder.
Buffer Crash1() {
    return Crash(140, 0.45, 21);
}
Buffer Crash2() {
    return Crash(110, 0.55, 22);
}
Buffer Crash3() {
    return Crash(180, 0.40, 23);
}

// Near misses rise in pitch and brightness with the hero's speed level.
Buffer NearMiss(double level, std::uint32_t seed) {
    // Level 2 lasts 0.35 s and its tone falls from 1000 to 450 Hz.
    const double seconds = 0.45 - 0.05 * level;
    Buffer sound = Whoosh(seconds, 900 + 700 * level, 300 + 300 * level, seed);
    Buffer doppler = Chirp(seconds, 500 + 250 * level, 250 + 100 * level);
    Swell(doppler);
    MixInto(sound, doppler, 0.0, 0.2f);
    Normalize(sound, 0.75f);
    return sound;
}

Buffer NearMiss0() {
    return NearMiss(0, 31);
}
Buffer NearMiss1() {
    return NearMiss(1, 32);
}
Buffer NearMiss2() {
    return NearMiss(2, 33);
}

Buffer JetLoop() {
    Buffer roar = Noise(1.2, 41);
    LowPass(roar, 900, 900);
    Buffer hum = Chirp(1.2, 80, 80);
    MixInto(roar, hum, 0.0, 0.25f);
    // Dropping the 0.2 s tail leaves 1.0 s, which is 80 whole cycles of the hum, so its tail and
    // head blend in phase. Another length or pitch could make the hum partly cancel in the
    // crossfade.
    MakeLoopable(roar, 0.2);
    Normalize(roar, 0.6f);
    return roar;
}

Buffer Explosion() {
    Buffer blast = Noise(1.4, 51);
    LowPass(blast, 2500, 150);
    Envelope(blast, 0.004, 0.35);
    Buffer boom = Chirp(1.4, 70, 35);
    Envelope(boom, 0.004, 0.4);
    MixInto(blast, boom, 0.0, 0.8f);
    Normalize(blast, 0.95f);
    return blast;
}

Buffer Splash() {
    Buffer splash = Noise(0.9, 61);
    HighPass(splash, 800, 300);
    LowPass(splash, 6000, 1500);
    Envelope(splash, 0.01, 0.2);
    for (int bubble = 0; bubble < 6; ++bubble) {
        Buffer blip = Chirp(0.06, 500 + 90 * bubble, 900 + 120 * bubble);
        Envelope(blip, 0.003, 0.02);
        // The last blip runs from 0.57 to 0.63 s, inside the 0.9 s splash, so mixing does not
        // lengthen the clip.
        MixInto(splash, blip, 0.12 + 0.09 * bubble, 0.25f);
    }
    Normalize(splash, 0.8f);
    return splash;
}

Buffer Jingle() {
    // C major arpeggio, then the octave held.
    const double notes[] = {523.25, 659.25, 783.99, 1046.5};
    Buffer jingle = Silence(1.4);
    for (int i = 0; i < 4; ++i) {
        const double length = i == 3 ? 0.9 : 0.35;
        // Notes start 0.12 s apart and overlap; the last begins at 0.36 s and ends at 1.26 s,
        // within the 1.4 s buffer.
        MixInto(jingle, Bell(length, notes[i], i == 3 ? 0.6 : 0.25), 0.12 * i, i == 3 ? 0.9f : 0.6f);
    }
    Normalize(jingle, 0.8f);
    return jingle;
}
} // namespace

const std::vector<Recipe>& GameSounds() {
    static const std::vector<Recipe> recipes = {
        {"HookThrow", HookThrow},     {"HookClutch", HookClutch}, {"HookRetract", HookRetract},
        {"Crash1", Crash1},           {"Crash2", Crash2},         {"Crash3", Crash3},
        {"NearMiss0", NearMiss0},     {"NearMiss1", NearMiss1},   {"NearMiss2", NearMiss2},
        {"JetPropel", JetLoop, true}, {"Explosion", Explosion},   {"Splash", Splash},
        {"LevelComplete", Jingle},
    };
    return recipes;
}

} // namespace SoundSynth
