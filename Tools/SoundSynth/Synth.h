#pragma once

#include <cstdint>
#include <vector>

namespace SoundSynth {

constexpr int kSampleRate = 44100;

// A buffer of mono samples and the handful of building blocks the game's sounds are made of.
// Everything is deterministic: the same recipe gives the same file on every machine.
using Buffer = std::vector<float>;

Buffer Silence(double seconds);
// A sine whose frequency glides exponentially from `startHz` to `endHz`.
Buffer Chirp(double seconds, double startHz, double endHz);
// White noise from a fixed seed.
Buffer Noise(double seconds, std::uint32_t seed);

// One-pole filters; the cutoff may glide linearly from `startHz` to `endHz` over the buffer.
void LowPass(Buffer& buffer, double startHz, double endHz);
void HighPass(Buffer& buffer, double startHz, double endHz);
// Attack to full level, then an exponential decay with the given time constant.
void Envelope(Buffer& buffer, double attackSeconds, double decaySeconds);
// A rise and fall shaped like half a sine over the whole buffer.
void Swell(Buffer& buffer);
void Gain(Buffer& buffer, float gain);
// Mixes `source` into `target` starting at `atSeconds`, growing the target when needed.
void MixInto(Buffer& target, const Buffer& source, double atSeconds, float gain = 1.0f);
// Fades the last `seconds` to silence so a clip never ends on a click.
void FadeOut(Buffer& buffer, double seconds);
// Scales to the given peak level.
void Normalize(Buffer& buffer, float peak);
// Makes the buffer loop without a click by crossfading its tail into its head.
void MakeLoopable(Buffer& buffer, double crossfadeSeconds);

} // namespace SoundSynth
