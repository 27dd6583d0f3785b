#pragma once

#include <cstdint>
#include <string_view>

namespace Velkor::HyperCasual {

// The gesture an instruction overlay acts out: one press held, or quick taps.
enum class InstructionGesture : std::int32_t { Hold = 0, Tap = 1 };

// Where the animated hand is at one moment of its loop.
struct InstructionPose {
    // The hand's size: above 1 while lifted, 1 while pressing.
    float handScale = 1.0f;
    bool pressed = false;
    // The pulse ring around the fingertip: its size and opacity (0: not shown).
    float ringScale = 1.0f;
    float ringAlpha = 0.0f;
};

// The hand's pose `seconds` into the overlay's loop. A hold presses, pulses while held and lifts;
// taps press briefly twice and rest. Plain numbers, so the look does not depend on the frame rate.
InstructionPose InstructionPoseAt(InstructionGesture gesture, float seconds);

// The line shown under the hand in the system language (an English name such as "Japanese";
// English for any language without its own line).
std::string_view InstructionLine(InstructionGesture gesture, std::string_view systemLanguage);

} // namespace Velkor::HyperCasual
