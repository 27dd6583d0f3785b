#pragma once

#include "Engine/Runtime/Runtime.h"

#include <cstdint>
#include <filesystem>
#include <glm/vec2.hpp>
#include <optional>

namespace Engine {

class EventSystem;

struct TestRuntimeOptions {
    double deltaTime = 1.0 / 60.0;
    // "WxH@DPI"; none is the default phone (1080 x 2400 at 400 dpi).
    std::optional<std::string> device;
    // A directory to keep between runtimes (restarts); none makes a fresh one removed at the end.
    std::optional<std::filesystem::path> dataDirectory;
    std::optional<std::filesystem::path> contentDirectory;
    std::uint32_t seed = 1;
    bool offline = false;
};

// The headless runtime for tests: frames of a fixed length stepped on request, and pointer input
// injected with ids and pixel positions (origin bottom-left) through the same event system a window
// feeds, so a test presses exactly as a player would.
class TestRuntime {
public:
    explicit TestRuntime(TestRuntimeOptions options = {});
    ~TestRuntime();
    TestRuntime(const TestRuntime&) = delete;
    TestRuntime& operator=(const TestRuntime&) = delete;

    Runtime& runtime() { return *runtime_; }
    Scene& scene() { return runtime_->scene(); }
    const std::filesystem::path& dataDirectory() const { return dataDirectory_; }

    void Step(int frames = 1);
    // Steps whole frames until at least `seconds` of frame time have passed.
    void StepSeconds(double seconds);

    // Queued for the next frame's input phase, like a platform event.
    void PointerDown(std::int32_t pointerId, glm::vec2 position);
    void PointerMove(std::int32_t pointerId, glm::vec2 position);
    void PointerUp(std::int32_t pointerId, glm::vec2 position);

private:
    EventSystem& eventSystem();

    std::filesystem::path dataDirectory_;
    bool ownsDataDirectory_ = false;
    double deltaTime_;
    std::unique_ptr<Runtime> runtime_;
};

} // namespace Engine
