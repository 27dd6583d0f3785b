/*
 * Wraps a headless runtime whose frames run only when a test steps it; pointer calls hand their
 * event to the scene's event system, so a test injects first and steps afterwards. The data
 * directory either comes from the caller and is left alone, or is made up here and deleted with
 * the object.
 */
#include "Engine/Runtime/TestRuntime.h"

#include "Engine/Input/EventSystem.h"

#include <atomic>
#include <cmath>
#include <unistd.h>

namespace Engine {

namespace {
std::filesystem::path FreshDirectory() {
    // The process id keeps test processes running side by side apart, the counter keeps runtimes
    // within one process apart.
    static std::atomic<int> counter{0};
    const auto name = "engine-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    auto path = std::filesystem::temp_directory_path() / name;
    // An earlier process with the same id may have left files here. The path is returned with
    // nothing at it.
    std::filesystem::remove_all(path);
    return path;
}
} // namespace

TestRuntime::TestRuntime(TestRuntimeOptions options) : deltaTime_(options.deltaTime) {
    if (options.dataDirectory) {
        dataDirectory_ = *options.dataDirectory;
    } else {
        dataDirectory_ = FreshDirectory();
        ownsDataDirectory_ = true;
    }
    RuntimeOptions runtimeOptions;
    runtimeOptions.headless = true;
    runtimeOptions.deltaTime = options.deltaTime;
    runtimeOptions.dataDirectory = dataDirectory_;
    runtimeOptions.contentDirectory = options.contentDirectory;
    runtimeOptions.device = options.device;
    runtimeOptions.seed = options.seed;
    runtimeOptions.offline = options.offline;
    runtimeOptions.logToConsole = false;
    runtime_ = std::make_unique<Runtime>(std::move(runtimeOptions));
}

TestRuntime::~TestRuntime() {
    // The runtime goes before its data directory does.
    runtime_.reset();
    if (ownsDataDirectory_) {
        // The overload with an error code does not throw on a failed removal; an exception leaving
        // a destructor would end the process.
        std::error_code ignored;
        std::filesystem::remove_all(dataDirectory_, ignored);
    }
}

void TestRuntime::Step(int frames) {
    for (int frame = 0; frame < frames; ++frame) {
        runtime_->Frame();
    }
}

void TestRuntime::StepSeconds(double seconds) {
    // The 1e-9 absorbs rounding in the division: a quotient of 60.0000000001 gives 60 frames, not
    // 61, while 0.02 s at 1/60 s is 1.2 and gives 2.
    Step(static_cast<int>(std::ceil(seconds / deltaTime_ - 1e-9)));
}

EventSystem& TestRuntime::eventSystem() {
    return *scene().FindService<EventSystem>();
}

void TestRuntime::PointerDown(std::int32_t pointerId, glm::vec2 position) {
    eventSystem().InjectPointerDown(pointerId, position);
}

void TestRuntime::PointerMove(std::int32_t pointerId, glm::vec2 position) {
    eventSystem().InjectPointerMove(pointerId, position);
}

void TestRuntime::PointerUp(std::int32_t pointerId, glm::vec2 position) {
    eventSystem().InjectPointerUp(pointerId, position);
}

} // namespace Engine
