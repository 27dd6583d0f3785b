#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {
class Runtime;
}

namespace Tarnwick {
struct AutoplayReport;
}

// What each level the bot played cost the machine: its frames and their work, waits left out. Two
// builds (native and the browser's) compare level by level with it.
class LevelFrameWork {
public:
    // Follows the bot's `report` from the next frame on, through a frame hook of `runtime`'s scene.
    LevelFrameWork(Engine::Runtime& runtime, const Tarnwick::AutoplayReport& report);

    // One line a level: "Level0: 851 frames, 0.079 ms of work a frame".
    std::vector<std::string> Lines() const;

private:
    struct Level {
        std::int64_t frames = 0;
        double seconds = 0.0;
    };
    void Follow();

    Engine::Runtime& runtime_;
    const Tarnwick::AutoplayReport& report_;
    std::vector<Level> levels_;
    std::int64_t framesAtStart_ = 0;
    double secondsAtStart_ = 0.0;
};
