/*
 * Computes the hand's pose purely from gesture and time, and picks the matching line of text.
 * InstructionPoseAt wraps the time into one loop, then HoldPose or TapPose finds the phase it
 * falls in and uses Lerp and Ring for the sizes and the fade. Nothing is kept between calls.
 */
#include "HyperCasual/Ui/InstructionGesture.h"

#include <algorithm>
#include <cmath>

namespace Velkor::HyperCasual {

namespace {
constexpr float liftedScale = 1.2f;
constexpr float ringStartScale = 0.5f;
constexpr float ringEndScale = 1.6f;

// Hold: press in, hold with the ring pulsing, lift and rest.
constexpr float holdPress = 0.25f;
constexpr float holdDown = 1.5f;
constexpr float holdLift = 0.25f;
constexpr float holdRest = 0.5f;
constexpr float ringPulse = 0.75f;

// Taps: two quick presses, then a rest.
constexpr float tapDown = 0.12f;
constexpr float tapUp = 0.28f;
constexpr float tapRest = 0.6f;
constexpr float tapRing = 0.4f;

float Lerp(float a, float b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

// A ring that grows and fades over `duration` from its start.
void Ring(InstructionPose& pose, float sinceStart, float duration) {
    const float t = sinceStart / duration;
    // Outside its duration the pose keeps the default ring, whose opacity is 0.
    if (t < 0.0f || t >= 1.0f) {
        return;
    }
    pose.ringScale = Lerp(ringStartScale, ringEndScale, t);
    pose.ringAlpha = 1.0f - t;
}

InstructionPose HoldPose(float t) {
    InstructionPose pose;
    if (t < holdPress) {
        pose.handScale = Lerp(liftedScale, 1.0f, t / holdPress);
        return pose;
    }
    t -= holdPress;
    if (t < holdDown) {
        pose.handScale = 1.0f;
        pose.pressed = true;
        // The 1.5 s hold fits two pulses of 0.75 s; at t = 0.9 the second one is 0.15 s old.
        Ring(pose, std::fmod(t, ringPulse), ringPulse);
        return pose;
    }
    t -= holdDown;
    // The rest needs no branch: once t passes holdLift the ratio exceeds 1, and the clamp in Lerp
    // keeps the hand at liftedScale until the loop ends.
    pose.handScale = Lerp(1.0f, liftedScale, t / holdLift);
    return pose;
}

InstructionPose TapPose(float t) {
    InstructionPose pose;
    // One tap lasts 0.12 + 0.28 = 0.4 s, so the rest starts at 0.8 s of a 1.4 s loop.
    const float tap = tapDown + tapUp;
    const float inTap = std::fmod(t, tap);
    const bool resting = t >= 2.0f * tap;
    if (!resting) {
        pose.pressed = inTap < tapDown;
        pose.handScale = pose.pressed ? 1.0f : Lerp(1.0f, liftedScale, (inTap - tapDown) / tapUp);
        Ring(pose, inTap, tapRing);
    } else {
        pose.handScale = liftedScale;
        Ring(pose, t - tap, tapRing); // the second tap's ring fading into the rest
    }
    return pose;
}
} // namespace

InstructionPose InstructionPoseAt(InstructionGesture gesture, float seconds) {
    const float loop = gesture == InstructionGesture::Hold ? holdPress + holdDown + holdLift + holdRest
                                                           : 2.0f * (tapDown + tapUp) + tapRest;
    // Negative times count as 0. The hold loop is 2.5 s long, so 2.75 s gives the pose at 0.25 s.
    const float t = std::fmod(std::max(seconds, 0.0f), loop);
    return gesture == InstructionGesture::Hold ? HoldPose(t) : TapPose(t);
}

// The views refer to string literals and so never dangle. Names are matched exactly, including
// case.
std::string_view InstructionLine(InstructionGesture gesture, std::string_view systemLanguage) {
    const bool hold = gesture == InstructionGesture::Hold;
    if (systemLanguage == "Japanese") {
        return hold ? "長押しでフック、離してスイング" : "タップでフックしてスイング";
    }
    if (systemLanguage == "ChineseTraditional") {
        return hold ? "按住掛鉤，放開擺盪" : "點擊掛鉤並擺盪";
    }
    if (systemLanguage == "Chinese" || systemLanguage == "ChineseSimplified") {
        return hold ? "按住挂钩，松开摆荡" : "点击挂钩并摆荡";
    }
    return hold ? "Hold to hook, release to swing" : "Tap to hook and swing";
}

} // namespace Velkor::HyperCasual
