#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <string>

namespace Engine {

// The sane bounds of the runtime's numeric options. A frame time under 0.1 ms makes a run of game
// seconds take forever in frames; one over a second is no longer a frame. A billion frames is
// months at 60 a second.
struct RuntimeOptionLimits {
    static constexpr double minDeltaTime = 1e-4;
    static constexpr double maxDeltaTime = 1.0;
    static constexpr std::int64_t maxFrames = 1'000'000'000;
    static constexpr std::int64_t maxFpsCap = 1000;
    static constexpr std::int64_t maxSeed = std::numeric_limits<std::uint32_t>::max();
};

// A check of an option's text: what is wrong with it in words, with the bounds in short form; empty
// when it is fine. A command-line parser runs it before it converts the text.
using OptionCheck = std::function<std::string(const std::string& text)>;

// A number between `minimum` and `maximum` in `unit`; not-a-number is refused.
OptionCheck RealOptionCheck(std::string option, double minimum, double maximum, std::string unit);

// A whole number; one that overflows 64 bits is out of range, not wrapped or clamped.
OptionCheck WholeOptionCheck(std::string option, std::int64_t minimum, std::int64_t maximum);

// --dt, the fixed frame time of a headless run.
OptionCheck DeltaTimeCheck();

} // namespace Engine
