/*
 * Splits the runtime's running totals of frames and work into one share per level. The frame hook
 * calls Follow, which adds an entry to levels_ for each new one in the bot's report, so the same
 * index means the same level in both lists and Lines can pair them. The hook captures this and the
 * report is held by reference, so both must outlive the frames.
 */
#include "App/LevelFrameWork.h"

#include "Engine/Runtime/Runtime.h"
#include "Game/Autoplay/AutoplayReport.h"

#include <fmt/format.h>

LevelFrameWork::LevelFrameWork(Engine::Runtime& runtime, const Tarnwick::AutoplayReport& report)
    : runtime_(runtime), report_(report) {
    levels_.reserve(16);
    runtime_.scene().AddFrameHook(Engine::FramePhase::Render, [this] { Follow(); });
}

void LevelFrameWork::Follow() {
    // A level ends in the frame the bot reports it, so the frames before this one were the level's.
    while (levels_.size() < report_.levels.size()) {
        // With framesRun() at 852 the first level gets 851 frames; at 1203 the next gets 1202 -
        // 851 = 351.
        const std::int64_t frames = runtime_.framesRun() - 1;
        const double seconds = runtime_.frameWorkSeconds();
        levels_.push_back({frames - framesAtStart_, seconds - secondsAtStart_});
        framesAtStart_ = frames;
        secondsAtStart_ = seconds;
    }
}

std::vector<std::string> LevelFrameWork::Lines() const {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < levels_.size() && i < report_.levels.size(); ++i) {
        const Level& level = levels_[i];
        // Two levels reported in the same frame leave the second with 0 frames; skipping it avoids
        // a division by zero.
        if (level.frames > 0) {
            lines.push_back(fmt::format("{}: {} frames, {:.3f} ms of work a frame", report_.levels[i].name,
                                        level.frames,
                                        level.seconds * 1000.0 / static_cast<double>(level.frames)));
        }
    }
    return lines;
}
