#pragma once

#include "Engine/Core/Scene.h"
#include "Engine/Platform/AppDirectories.h"
#include "Engine/Platform/Host.h"
#include "Engine/Platform/PlatformEvent.h"
#include "Engine/Runtime/RuntimeOptions.h"

#include <functional>
#include <memory>
#include <vector>

namespace Engine {

class AudioOutput;
class AudioOutputOpening;
class PlatformInput;
class Renderer;
class PreferenceStore;
class Screen;

// The engine put together: a host (headless or a window), the scene with every engine service
// installed, and the frame loop. The executable and the tests create one and put the game in it.
class Runtime {
public:
    explicit Runtime(RuntimeOptions options);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    Scene& scene() { return *scene_; }
    Host& host() { return *host_; }
    Screen& screen() { return *screen_; }
    Renderer& renderer() { return *renderer_; }
    PreferenceStore& preferences() { return *preferences_; }
    const AppDirectories& directories() const { return directories_; }
    const RuntimeOptions& options() const { return options_; }
    std::int64_t framesRun() const { return framesRun_; }
    // The work of the frames run so far, waits for the display left out.
    double frameWorkSeconds() const { return frameWorkSeconds_; }

    // One frame: platform events, the scene's frame, present, frame limiter.
    void Frame();
    // Frames until the application quits, a quit signal arrives or the frame limit is reached, then
    // the application's quit listeners and the finish handler; returns the exit code. In the browser
    // the page's animation frames drive the frames instead: this starts them and returns 0 at once,
    // and main returns with the frames still to come (see HoldUntilFinished).
    int Run();
    // What runs once the last frame has run and the quit listeners have: it gets the runtime's exit
    // code and returns the run's.
    void SetFinishHandler(std::function<int(int)> handler) { onFinished_ = std::move(handler); }
    bool finished() const;
    // For the executable once the run is over: closes the scene (the stores in order, the log) and,
    // for a window, ends the process with `code` at once. The window system's teardown (the GL
    // driver's threads joined and its libraries unloaded, the display closed) costs more than the
    // whole rest of the exit and leaves nothing the system does not reclaim with the process. Runs
    // without a window, and sanitizer builds (whose leak check runs at exit), return `code` to be
    // torn down as usual.
    int EndProcess(int code);

    // Runs after every frame has been presented into the window and before the buffers swap, with the
    // window's GL context current: what other libraries draw over the picture (the debug menu).
    void AddAfterPresent(std::function<void()> hook) { afterPresent_.push_back(std::move(hook)); }
#if defined(__EMSCRIPTEN__)
    // What holds this runtime and everything its frames use (the game, the SDKs): the browser's frames
    // run after main has returned, so it is kept here and let go once the run has finished. It cannot
    // stay on main's stack: with native WebAssembly exceptions, leaving main by an unwinding throw
    // would run its destructors, and the frames would find the runtime gone.
    void HoldUntilFinished(std::shared_ptr<void> owner);
#endif

private:
    void InstallLog();
    void InstallServices();
    void InstallAudio();
    // Headless: renders the mix owed for the frame's real time into memory.
    void RenderHeadlessAudio(AudioOutput& output);
    void HandleEvents();
    void Present();
    int Finish();

    RuntimeOptions options_;
    AppDirectories directories_;
    // A windowed run's sound device, opened while the host makes its window.
    std::unique_ptr<AudioOutputOpening> audioOpening_;
    std::unique_ptr<Host> host_;
    std::unique_ptr<Scene> scene_;
    Screen* screen_ = nullptr;
    PreferenceStore* preferences_ = nullptr;
    PlatformInput* platformInput_ = nullptr;
    Renderer* renderer_ = nullptr;
    std::vector<PlatformEvent> events_;
    std::vector<std::function<void()>> afterPresent_;
    std::function<int(int)> onFinished_;
    std::int64_t framesRun_ = 0;
    double audioFramesOwed_ = 0.0;
    std::vector<float> audioSamples_; // the headless mix, dropped; kept for its capacity
    double frameWorkSeconds_ = 0.0;
    double firstFrameWorkSeconds_ = 0.0;
#if defined(__EMSCRIPTEN__)
    std::shared_ptr<void> owner_;
#endif
};

} // namespace Engine
