#pragma once

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/LoggedExceptionListener.h"
#include "Engine/Core/Ref.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <vector>

namespace Stacker {

class Main;

// Plays Stacker as a player would, only by pressing the screen (through the event system's injected
// pointer events). For each run it picks how many blocks to stack (between minBlocks and maxBlocks);
// until then it taps when the moving block is over the stack, at an offset drawn per block (a share of
// drops aimed dead centre, the others a little off, so blocks get cut), and then it waits until the
// block has slid clear of the stack and taps: a miss by design, which ends the run.
//
// While a full-screen ad, the review dialog or a stuck ad's emergency button covers the game it closes
// that instead, as a player would (the ad only once its close button shows). It quits after `runs`
// runs, once the next run has started (the interstitial offer between runs has been made). An exception
// in the log stops the run with an error.
class AutoplayBot : public Engine::Behaviour {
public:
    struct Options {
        std::int32_t runs = 3;
        std::int32_t minBlocks = 6;
        std::int32_t maxBlocks = 24;
        // Share of drops aimed at the centre, and how far off the others are aimed (share of the width).
        float perfectShare = 0.3f;
        float spread = 0.2f;
        std::int32_t pointerId = 0;
        bool trace = false;
    };

    struct RunResult {
        std::int32_t score = 0;
        std::int32_t target = 0;
        std::int32_t perfect = 0;
        std::int32_t taps = 0;
        double seconds = 0.0;
    };

    AutoplayBot() = default;
    explicit AutoplayBot(Options options) : options_(options) {}

    bool finished() const { return finished_; }
    const std::vector<RunResult>& results() const { return results_; }
    const std::optional<std::string>& error() const { return error_; }
    // One JSON line: the runs, the stored best score, the speed group, levels cleared, the error if any.
    std::string Summary() const;

    void Start() override;
    void LateUpdate() override;

private:
    void Play();
    void PlanBlock(float width);
    // Closes what covers the game; true while something does.
    bool CloseOverlay();
    void Tap(glm::vec2 position);
    void Release();
    void Finish();
    glm::vec2 PlayPoint() const;
    void Trace(const std::string& what) const;

    Options options_;
    Engine::Ref<Main> main_;
    Engine::LoggedExceptionListener exceptionListener_;
    bool finished_ = false;
    std::optional<std::string> error_;
    std::vector<RunResult> results_;

    std::int32_t seenStarts_ = 0;
    std::int32_t seenEnds_ = 0;
    RunResult current_;
    double runStart_ = 0.0;
    // The block being aimed: which one (blocks placed when it appeared), where to drop it, whether to miss.
    std::int32_t plannedFor_ = -1;
    float aim_ = 0.0f;
    bool miss_ = false;
    bool tapNext_ = false;
    std::optional<float> lastOffset_;

    bool fingerDown_ = false;
    glm::vec2 fingerAt_{0.0f};
};

} // namespace Stacker
