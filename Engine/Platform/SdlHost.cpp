// The SDL2 back end of the platform layer: window, GL context, events and pacing.
#include "Engine/Platform/SdlHost.h"

#include "Engine/Platform/FingerIds.h"
#include "Engine/Platform/FrameLimiter.h"

#include <SDL.h>
#include <chrono>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>

namespace Engine {
namespace {

// SDL keeps only the latest error text, so build this right after the failing call, before another
// SDL call can replace it.
std::runtime_error SdlError(const std::string& what) {
    return std::runtime_error(what + ": " + SDL_GetError());
}

// SDL numbers the middle button 2 and the right one 3, the reverse of the ids used here, so the
// first three are mapped by hand.
std::int32_t MouseButtonPointerId(std::uint8_t button) {
    switch (button) {
    case SDL_BUTTON_LEFT:
        return kMouseLeftPointerId;
    case SDL_BUTTON_RIGHT:
        return kMouseRightPointerId;
    case SDL_BUTTON_MIDDLE:
        return kMouseMiddlePointerId;
    default:
        // Further buttons get their negated SDL number: button 4 gives -1 - 4 + 1 = -4. That
        // continues after -3 and stays below zero, clear of the finger ids, which start at 0.
        return kMouseLeftPointerId - static_cast<std::int32_t>(button) + 1;
    }
}

// Matches the keycode, which follows the keyboard layout, not the key's physical place. A key
// without a case here still produces an event, as Other.
Key KeyOf(SDL_Keycode code) {
    switch (code) {
    case SDLK_ESCAPE:
        return Key::Escape;
    case SDLK_F11:
        return Key::F11;
    case SDLK_r:
        return Key::R;
    default:
        return Key::Other;
    }
}

// SDL applies these attributes when it creates a window and its context, so they must be set
// before SDL_CreateWindow and after the video subsystem is up. Changing them later does not alter
// an existing window.
void SetGlAttributes(GraphicsApi api) {
    if (api == GraphicsApi::OpenGlEs30) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    }
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // GLES needs an alpha channel in the window for multisampled resolves into it to succeed.
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    // The 3D pass has a depth buffer of its own target; the window only gets the finished picture
    // (and the debug menu) drawn over it, so a depth or stencil buffer there would be memory a driver
    // allocates and clears for nothing (1.1 MiB for a 360 x 800 window).
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

// SDL's video and event subsystems for as long as the host lives.
class SdlVideo {
public:
    SdlVideo() {
        // Touch and mouse stay apart: no mouse events made up from fingers, nor the other way round.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        // A click that focuses the window is still a press.
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        // If this fails the constructor throws, so the destructor does not run and no subsystem is
        // quit that was not started.
        if (SDL_InitSubSystem(kSubsystems) != 0) {
            throw SdlError("SDL video init failed");
        }
    }
    // SDL counts the starts of each subsystem, so this gives back only the start made by the
    // constructor.
    ~SdlVideo() { SDL_QuitSubSystem(kSubsystems); }
    // A copy would quit the subsystems a second time when destroyed, unbalancing that count.
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;

private:
    static constexpr std::uint32_t kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
};

struct WindowDeleter {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};
// SDL_GLContext is a plain void pointer, hence the unique_ptr to void that this deleter serves.
struct ContextDeleter {
    void operator()(void* context) const { SDL_GL_DeleteContext(context); }
};

// Owns the window and its context and turns SDL's event queue into PlatformEvents. PollEvents
// passes each SDL event to Translate, which appends zero or more events; heldButtons_ and fingers_
// carry the pointers that are down from one poll to the next.
class SdlHost final : public Host {
public:
    explicit SdlHost(const HostConfig& config) {
        // SDL is already running here: video_ is a member, so it was built before this body. If a
        // step below throws, the members built so far are destroyed and release the window and
        // SDL.
        SetGlAttributes(config.graphicsApi);
        // Calling an empty std::function would throw, so a config without this hook skips it.
        if (config.beforeWindow) {
            config.beforeWindow();
        }

        // The argument of value_or is evaluated even when a window size is configured, so the
        // desktop is queried either way.
        const PixelSize size =
            config.windowSize.value_or(FitWindowToDesktop(config.device.screen, DesktopSize()));
        std::uint32_t flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        flags |= config.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
        if (config.fullScreen) {
            // The desktop flavour of full screen keeps the display's current mode and fits the
            // window to it instead of switching resolution.
            flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        }
        window_.reset(SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       size.width, size.height, flags));
        if (!window_) {
            throw SdlError("SDL window creation failed");
        }
        context_.reset(SDL_GL_CreateContext(window_.get()));
        if (!context_) {
            throw SdlError("GL context creation failed");
        }
        SDL_GL_MakeCurrent(window_.get(), context_.get());
        // Pacing is the frame limiter's job; a blocking swap would fight it.
        SDL_GL_SetSwapInterval(0);
        // Taken last, so the time spent in the hook and in creating the window and context does
        // not count towards realtimeSinceStartup().
        start_ = Clock::now();
    }

    bool hasWindow() const override { return true; }

    void PollEvents(std::vector<PlatformEvent>& events) override {
        SDL_Event event;
        // Drains the queue, so one call may append events from many SDL events, in the order SDL
        // delivers them.
        while (SDL_PollEvent(&event) != 0) {
            Translate(event, events);
        }
    }

    double BeginFrame() override {
        const auto now = Clock::now();
        // Measures from start to start, so the previous frame's work, swap and pacing wait are all
        // included. An empty lastFrame_ marks the first frame.
        const double seconds = lastFrame_ ? std::chrono::duration<double>(now - *lastFrame_).count() : 0.0;
        lastFrame_ = now;
        return seconds;
    }

    double realtimeSinceStartup() const override {
        return std::chrono::duration<double>(Clock::now() - start_).count();
    }

    void WaitForNextFrame(std::int32_t targetFrameRate) override {
        // The display is asked again at each call without a target, so pacing follows a window
        // moved to another monitor. The fallback in displayRefreshRate() keeps this rate above
        // zero, which the limiter would take as no limit.
        limiter_.Wait(targetFrameRate > 0 ? static_cast<double>(targetFrameRate)
                                          : displayRefreshRate().value());
    }

    void SwapBuffers() override { SDL_GL_SwapWindow(window_.get()); }

    PixelSize windowSize() const override {
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(window_.get(), &width, &height);
        return {width, height};
    }

    PixelSize drawableSize() const override {
        int width = 0;
        int height = 0;
        SDL_GL_GetDrawableSize(window_.get(), &width, &height);
        return {width, height};
    }

    bool fullScreen() const override {
        // SDL_WINDOW_FULLSCREEN_DESKTOP contains the SDL_WINDOW_FULLSCREEN bit, so this test is
        // true for both kinds of full screen.
        return (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) != 0;
    }

    void SetFullScreen(bool fullScreen) override {
        // Asks the window itself rather than a stored flag, so a request for the state it already
        // has does nothing.
        if (fullScreen != this->fullScreen()) {
            SDL_SetWindowFullscreen(window_.get(), fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        }
    }

    RefreshRate displayRefreshRate() const override {
        SDL_DisplayMode mode{};
        const int display = SDL_GetWindowDisplayIndex(window_.get());
        // The order matters: a negative display index must not reach the mode query, and the rate
        // is valid only once that query succeeds.
        if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0) {
            return RefreshRate{60, 1};
        }
        // SDL 2 reports whole hertz only.
        return RefreshRate{static_cast<std::uint32_t>(mode.refresh_rate), 1};
    }

private:
    using Clock = std::chrono::steady_clock;

    static PixelSize DesktopSize() {
        SDL_Rect bounds{};
        // Usable bounds leave out areas the system reserves, such as a taskbar or dock. Display 0
        // is used because no window exists yet to ask about; a failed or empty answer falls back
        // to a fixed size.
        if (SDL_GetDisplayUsableBounds(0, &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0) {
            return {1280, 720};
        }
        return {bounds.w, bounds.h};
    }

    void Translate(const SDL_Event& event, std::vector<PlatformEvent>& events) {
        switch (event.type) {
        case SDL_QUIT:
            events.emplace_back(QuitEvent{});
            break;
        case SDL_WINDOWEVENT:
            // SIZE_CHANGED is sent whether the user or a program call resized the window. The size
            // and full-screen state are read from the window now, not from the event.
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                events.emplace_back(WindowChangedEvent{windowSize(), fullScreen()});
            } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // A release that happens in another window never reaches this one: end held presses
                // here so no pointer stays down for good.
                for (const std::int32_t id : heldButtons_) {
                    events.emplace_back(WindowPointerEvent{PointerPhase::Up, id, lastMouse_});
                }
                // With the set empty, mouse motion produces no Move events until a button is
                // pressed again.
                heldButtons_.clear();
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            events.emplace_back(
                KeyEvent{KeyOf(event.key.keysym.sym), event.type == SDL_KEYDOWN, event.key.repeat != 0});
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Mouse events that SDL makes from touches carry this id; dropping them keeps a finger
            // from also appearing as a mouse button.
            if (event.button.which != SDL_TOUCH_MOUSEID) {
                const std::int32_t id = MouseButtonPointerId(event.button.button);
                const bool down = event.type == SDL_MOUSEBUTTONDOWN;
                if (down) {
                    heldButtons_.insert(id);
                } else {
                    heldButtons_.erase(id);
                }
                lastMouse_ = MousePoint(event.button.x, event.button.y);
                events.emplace_back(
                    WindowPointerEvent{down ? PointerPhase::Down : PointerPhase::Up, id, lastMouse_});
            }
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID) {
                // Motion with no button held yields nothing, so there are no hover events. With
                // left and right both held, one motion yields two Moves, one for each id.
                for (const std::int32_t id : heldButtons_) {
                    events.emplace_back(WindowPointerEvent{PointerPhase::Move, id,
                                                           MousePoint(event.motion.x, event.motion.y)});
                }
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            TranslateFinger(event.tfinger, events);
            break;
        default:
            break;
        }
    }

    // Mouse positions are whole window pixels; the pointer stands at the pixel's centre.
    static glm::vec2 MousePoint(int x, int y) {
        return {static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
    }

    void TranslateFinger(const SDL_TouchFingerEvent& finger, std::vector<PlatformEvent>& events) {
        const PixelSize size = windowSize();
        // SDL gives finger positions as fractions of the window, so 0.5 across a 540 wide window
        // becomes 270. No half pixel is added, unlike for the mouse.
        const glm::vec2 point{finger.x * static_cast<float>(size.width),
                              finger.y * static_cast<float>(size.height)};
        // The key pairs device and finger, so equal finger ids on two touch devices stay separate.
        const FingerIds::FingerKey key{finger.touchId, finger.fingerId};
        if (finger.type == SDL_FINGERDOWN) {
            events.emplace_back(WindowPointerEvent{PointerPhase::Down, fingers_.Press(key), point});
            return;
        }
        // A finger that touched before the window saw it has no id and is ignored.
        const auto id = finger.type == SDL_FINGERUP ? fingers_.Release(key) : fingers_.Find(key);
        // A lifted finger's id is already free here, so a later touch in the same poll can reuse
        // it; its Down is appended after this Up.
        if (id) {
            events.emplace_back(WindowPointerEvent{
                finger.type == SDL_FINGERUP ? PointerPhase::Up : PointerPhase::Move, *id, point});
        }
    }

    // Members are destroyed in reverse order: the context goes before its window, and SDL shuts
    // down after both. Keep these three in this order.
    SdlVideo video_;
    std::unique_ptr<SDL_Window, WindowDeleter> window_;
    std::unique_ptr<void, ContextDeleter> context_;
    FrameLimiter limiter_;
    Clock::time_point start_;
    std::optional<Clock::time_point> lastFrame_;
    // Ids of the mouse buttons now down; a set, so a repeated press is stored once.
    std::set<std::int32_t> heldButtons_;
    glm::vec2 lastMouse_{0.0f};
    FingerIds fingers_;
};

} // namespace

// Throws std::runtime_error when SDL, the window or the context cannot be set up, so the returned
// pointer is not null.
std::unique_ptr<Host> CreateSdlHost(const HostConfig& config) {
    return std::make_unique<SdlHost>(config);
}

} // namespace Engine
