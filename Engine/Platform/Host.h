#pragma once

#include "Engine/Platform/DeviceProfile.h"
#include "Engine/Platform/PixelSize.h"
#include "Engine/Platform/PlatformEvent.h"
#include "Engine/Platform/RefreshRate.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

enum class GraphicsApi {
    OpenGl33Core, // desktop
    OpenGlEs30,   // phones, and desktop drivers that offer ES
};

struct HostConfig {
    std::string title;
    DeviceProfile device;
    // Window size in desktop pixels; none scales the device's screen to fit the desktop.
    std::optional<PixelSize> windowSize;
    bool fullScreen = false;
    // Shows no window (still a real GL context): for runs by script that only read pixels back.
    bool hidden = false;
    GraphicsApi graphicsApi = GraphicsApi::OpenGl33Core;
    // The fixed frame time of a host without a real clock (headless runs).
    double fixedDeltaTime = 1.0 / 60.0;
    // Called by a windowed host once its video system is up and before it makes the window: work that
    // may run alongside the window's creation starts here. Starting a thread before the video system
    // would make every character its input method's tables are read with go through a stdio lock (the
    // C library locks streams only once a second thread exists), which costs a start milliseconds.
    // Hosts that make no window do not call it.
    std::function<void()> beforeWindow;
};

// What the runtime needs from the machine it runs on: events, a clock, frame pacing, and (for a
// windowed host) a window with a current GL context to present into. One implementation per back end;
// everything platform-specific stays inside it.
class Host {
public:
    virtual ~Host() = default;

    // Whether there is a window and a GL context (false for the headless host).
    virtual bool hasWindow() const = 0;

    // Appends the events that arrived since the last call, oldest first.
    virtual void PollEvents(std::vector<PlatformEvent>& events) = 0;

    // Starts a frame and returns its length in seconds: the real time since the previous frame started
    // (0 for a window's first frame), or the fixed frame time headless.
    virtual double BeginFrame() = 0;
    // Real seconds since the host was created (the headless host counts its fixed frames).
    virtual double realtimeSinceStartup() const = 0;

    // Holds the frame until the next one may start at `targetFrameRate` frames a second; <= 0 paces to
    // the display's refresh rate on a window and does not wait headless.
    virtual void WaitForNextFrame(std::int32_t targetFrameRate) = 0;

    // Shows the frame drawn into the window's default framebuffer.
    virtual void SwapBuffers() = 0;

    // Window size in pointer coordinates, and the GL drawable's size in pixels (they differ on
    // high-density desktops).
    virtual PixelSize windowSize() const = 0;
    virtual PixelSize drawableSize() const = 0;

    virtual bool fullScreen() const = 0;
    virtual void SetFullScreen(bool fullScreen) = 0;

    virtual RefreshRate displayRefreshRate() const = 0;
};

} // namespace Engine
