#pragma once

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <vector>

// End paths the rope tests and the rope benchmark step a rope along, and how far apart two ropes
// stepped along one path are drawn.
namespace TestSupport {

// The Rope component's fixed sub-step.
constexpr float kRopeStep = 1.0f / 120.0f;

struct RopeEnds {
    glm::vec3 start;
    glm::vec3 end;
};

struct RopeRun {
    int segments = 12;
    float length = 1.0f;
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    // The ends at each step; past the last entry the path starts over.
    std::vector<RopeEnds> ends;

    const RopeEnds& At(int step) const { return ends[static_cast<std::size_t>(step) % ends.size()]; }
};

// A rope of either kind laid out at the start of `run`.
template <class Rope>
Rope RopeFor(const RopeRun& run) {
    Rope rope(run.segments);
    rope.SetLength(run.length);
    rope.SetGravity(run.gravity);
    rope.Reset(run.At(0).start, run.At(0).end);
    return rope;
}

// The hero's hook line: ten segments, no gravity, all but no length, so always taut. The hand circles
// as it flies at 6 m/s towards a hook point ahead; after ten seconds (and a step) the approach
// starts over.
inline RopeRun HookLineRun() {
    RopeRun run{10, 0.04f, {0, 0, 0}, {}};
    for (int n = 0; n <= 1200; ++n) {
        const float t = static_cast<float>(n);
        run.ends.push_back({{std::sin(0.02f * t), 3.0f + std::cos(0.02f * t), 0.05f * t}, {0, 15, 80}});
    }
    return run;
}

// A slack rope moved the way the hero moves the hook line, once a frame at 60 fps (two rope steps a
// frame): the hook flies from the hand to a point above and ahead, easing in over 0.3 s, while the
// hand swings under it at up to 10 m/s; on release the hook comes back into the hand over 0.15 s and
// is thrown again at once. The rope, 3.5 m long, stays slack throughout: it hangs, swings, bunches at
// the hand and whips out.
inline RopeRun SwingRun() {
    constexpr float kFrame = 1.0f / 60.0f;
    constexpr int kHoldFrames = 36;    // 0.6 s pressed: thrown, then pulled
    constexpr int kRetractFrames = 10; // the retract eases in ninths and lands on the hand
    constexpr int kFrames = kHoldFrames + kRetractFrames;
    constexpr float kTau = 6.2831853f;
    const glm::vec3 hook(0.0f, 2.2f, 0.8f);
    const auto hand = [&](int frame) {
        const float phase = kTau * static_cast<float>(frame) / static_cast<float>(kFrames);
        return glm::vec3(0.3f * std::sin(phase), 0.4f * std::cos(2.0f * phase), -1.2f * std::cos(phase));
    };
    RopeRun run{12, 3.5f, {0, -9.81f, 0}, {}};
    glm::vec3 end = hand(kFrames - 1); // where the last retract left it
    for (int frame = 0; frame < kFrames; ++frame) {
        if (frame < kHoldFrames) {
            const float throwTime = static_cast<float>(frame + 1) * kFrame;
            end += (hook - end) * std::min(throwTime / 0.3f, 1.0f);
        } else {
            const float retractTime = static_cast<float>(frame - kHoldFrames) * kFrame;
            end += (hand(frame) - end) * std::min(retractTime / 0.15f, 1.0f);
        }
        run.ends.push_back({hand(frame), end});
        run.ends.push_back({hand(frame), end});
    }
    return run;
}

// A slack rope between two ends that never move: it falls, swings out and comes to rest.
inline RopeRun RestingRun() {
    return {12, 3.0f, {0, -9.81f, 0}, {{{0, 0, 0}, {2, 0, 0}}}};
}

// The resting rope whose end jumps half a metre once the rope has come to rest (after eight seconds),
// and back after eight more.
inline RopeRun EndJumpRun() {
    RopeRun run{12, 3.0f, {0, -9.81f, 0}, {}};
    run.ends.assign(960, {{0, 0, 0}, {2, 0, 0}});
    run.ends.resize(1920, {{0, 0, 0}, {2.4f, 0.3f, 0}});
    return run;
}

// The largest distance between points of the same index.
inline float PointGap(const std::vector<glm::vec3>& a, const std::vector<glm::vec3>& b) {
    float largest = 0.0f;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        largest = std::max(largest, glm::distance(a[i], b[i]));
    }
    return largest;
}

inline float DistanceToChain(const glm::vec3& point, const std::vector<glm::vec3>& chain) {
    float nearest = glm::distance(point, chain.front());
    for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
        const glm::vec3 along = chain[i + 1] - chain[i];
        const float squared = glm::dot(along, along);
        const float t =
            squared > 0.0f ? std::clamp(glm::dot(point - chain[i], along) / squared, 0.0f, 1.0f) : 0.0f;
        nearest = std::min(nearest, glm::distance(point, chain[i] + along * t));
    }
    return nearest;
}

// How far apart the two chains are drawn: the largest distance from a point of either to the other
// chain. (The points of a taut chain may sit elsewhere along the same line: the tube looks the same.)
inline float ChainGap(const std::vector<glm::vec3>& a, const std::vector<glm::vec3>& b) {
    float largest = 0.0f;
    for (const glm::vec3& point : a) {
        largest = std::max(largest, DistanceToChain(point, b));
    }
    for (const glm::vec3& point : b) {
        largest = std::max(largest, DistanceToChain(point, a));
    }
    return largest;
}

// Steps both ropes along `run` from its step 1 on, calling `visit()` after each step.
template <class RopeA, class RopeB, class Visit>
void StepBoth(const RopeRun& run, int steps, RopeA& a, RopeB& b, Visit visit) {
    for (int n = 1; n <= steps; ++n) {
        const RopeEnds& ends = run.At(n);
        a.Step(kRopeStep, ends.start, ends.end);
        b.Step(kRopeStep, ends.start, ends.end);
        visit();
    }
}

} // namespace TestSupport
