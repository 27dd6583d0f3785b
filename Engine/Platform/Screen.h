#pragma once

#include "Engine/Platform/DeviceProfile.h"
#include "Engine/Platform/Letterbox.h"
#include "Engine/Platform/PixelSize.h"
#include "Engine/Platform/RefreshRate.h"

#include <cstdint>

namespace Engine {

// The screen as the game sees it: the device's size and density, the current output resolution
// (what the picture is rendered at; it starts at the device's size and the game may lower it while
// running), the display's refresh rate and the window the picture is scaled into.
// The host keeps the window size, refresh rate and full-screen state current; the renderer renders at
// `outputSize()` and letterboxes into the window with `letterbox()`.
class Screen {
public:
    explicit Screen(DeviceProfile device = {});

    const DeviceProfile& device() const { return device_; }

    // Current output resolution in pixels.
    std::int32_t width() const { return output_.width; }
    std::int32_t height() const { return output_.height; }
    PixelSize outputSize() const { return output_; }
    // The device's pixel density; a lower output resolution does not change it.
    float dpi() const { return device_.dpi; }

    // Renders the picture at `width` x `height` from the next frame on (at least 1 x 1) and
    // scales it into the window. On a phone the app is always full screen; on the desktop the
    // window mode is left to the user (F11), so this does not touch it.
    void SetResolution(std::int32_t width, std::int32_t height);
    // Counts resolution changes, so anyone caching a size can tell it is stale.
    std::uint64_t resolutionVersion() const { return resolutionVersion_; }

    RefreshRate refreshRate() const { return refreshRate_; }
    void SetRefreshRate(RefreshRate rate);

    // The window's size in the coordinates pointer positions come in.
    PixelSize windowSize() const { return window_; }
    void SetWindowSize(PixelSize size) { window_ = size; }
    Letterbox letterbox() const { return ComputeLetterbox(output_, window_); }

    // Full-screen state: the host applies a requested change and reports the state it reached.
    bool fullScreen() const { return fullScreen_; }
    void SetFullScreen(bool fullScreen) { fullScreen_ = fullScreen; }

private:
    DeviceProfile device_;
    PixelSize output_;
    PixelSize window_;
    RefreshRate refreshRate_;
    std::uint64_t resolutionVersion_ = 0;
    bool fullScreen_ = false;
};

} // namespace Engine
