// The browser back end of the platform layer: canvas, WebGL 2 context, touch and mouse events.
#include "Engine/Platform/WebHost.h"

#include "Engine/Platform/FingerIds.h"

#include <algorithm>
#include <cmath>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace Engine {
namespace {

constexpr const char* kCanvas = "#canvas";

// Touches all come from one device; the browser's identifier tells the fingers apart.
constexpr std::int64_t kTouchDevice = 0;

// A press and its release must give the same id, because OnMouse finds the held button by it.
// Buttons past the first three count down from the left button's id: button 3 gets
// kMouseLeftPointerId - 3.
std::int32_t MouseButtonPointerId(unsigned short button) {
    switch (button) {
    case 0:
        return kMouseLeftPointerId;
    case 1:
        return kMouseMiddlePointerId;
    case 2:
        return kMouseRightPointerId;
    default:
        return kMouseLeftPointerId - static_cast<std::int32_t>(button);
    }
}

// The code names a key's physical position, so "KeyR" is the same key on every keyboard layout.
Key KeyOf(const char* code) {
    const std::string_view name(code);
    if (name == "Escape") {
        return Key::Escape;
    }
    if (name == "F11") {
        return Key::F11;
    }
    if (name == "KeyR") {
        return Key::R;
    }
    return Key::Other;
}

// Browser callbacks only queue events or set a flag, and PollEvents hands the result to the
// caller. The callbacks hold a plain pointer to this object, so it must stay at its address until
// the destructor has removed them.
class WebHost final : public Host {
public:
    explicit WebHost(const HostConfig&) {
        EmscriptenWebGLContextAttributes attributes;
        emscripten_webgl_init_context_attributes(&attributes);
        attributes.majorVersion = 2;
        attributes.minorVersion = 0;
        attributes.alpha = EM_TRUE; // multisampled resolves into the default framebuffer need it
        attributes.depth = EM_TRUE;
        attributes.stencil = EM_TRUE;
        attributes.antialias = EM_FALSE; // the renderer multisamples its own targets
        attributes.premultipliedAlpha = EM_FALSE;
        attributes.preserveDrawingBuffer = EM_FALSE;
        attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
        context_ = emscripten_webgl_create_context(kCanvas, &attributes);
        // A failed creation gives zero or a negative value. Throwing here skips the destructor,
        // which is fine because no callback is registered yet and there is no context to destroy.
        if (context_ <= 0) {
            throw std::runtime_error("this browser has no WebGL 2 for the canvas");
        }
        emscripten_webgl_make_context_current(context_);
        // Measured before the callbacks are registered, so both sizes are valid by the time the
        // first event arrives.
        FitCanvas();
        RegisterCallbacks();
        startTime_ = emscripten_get_now();
    }

    ~WebHost() override {
        // Listeners go first, as they would otherwise call into a destroyed object. The call
        // removes every listener registered through Emscripten's HTML5 API, not just this host's.
        emscripten_html5_remove_all_event_listeners();
        emscripten_webgl_destroy_context(context_);
    }

    bool hasWindow() const override { return true; }

    void PollEvents(std::vector<PlatformEvent>& events) override {
        // However many resize events came since the last poll, the canvas is measured once and at
        // most one change is reported, behind the input already queued. Events are appended; what
        // the caller's vector held stays.
        if (resized_) {
            resized_ = false;
            if (FitCanvas()) {
                pending_.push_back(WindowChangedEvent{windowSize_, false});
            }
        }
        events.insert(events.end(), pending_.begin(), pending_.end());
        pending_.clear();
    }

    double BeginFrame() override {
        const double now = emscripten_get_now();
        // A negative lastFrame_ means no frame has begun, so the first one reports 0 seconds. The
        // clock counts milliseconds: frames at 1000 and 1016 give 0.016.
        const double seconds = lastFrame_ < 0.0 ? 0.0 : (now - lastFrame_) / 1000.0;
        lastFrame_ = now;
        return seconds;
    }

    double realtimeSinceStartup() const override { return (emscripten_get_now() - startTime_) / 1000.0; }

    // The browser calls the frame at its own pace (its animation frames); nothing waits here.
    void WaitForNextFrame(std::int32_t) override {}
    // The browser shows what was drawn when the frame's callback returns.
    void SwapBuffers() override {}

    PixelSize windowSize() const override { return windowSize_; }
    PixelSize drawableSize() const override { return drawableSize_; }

    bool fullScreen() const override { return false; }
    void SetFullScreen(bool) override {}

    RefreshRate displayRefreshRate() const override { return {60, 1}; }

private:
    // Sizes the canvas's pixels to its size on the page times the device's pixel ratio; true when
    // the size changed.
    bool FitCanvas() {
        double cssWidth = 0.0;
        double cssHeight = 0.0;
        emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
        const double ratio = emscripten_get_device_pixel_ratio();
        // Each size is rounded from the CSS size on its own: a width of 390.4 at ratio 3 gives a
        // window of 390 and a drawable of 1171, not 1170. The minimum of 1 keeps a collapsed
        // canvas from yielding a zero size.
        const PixelSize window{std::max(1, static_cast<std::int32_t>(std::lround(cssWidth))),
                               std::max(1, static_cast<std::int32_t>(std::lround(cssHeight)))};
        const PixelSize drawable{std::max(1, static_cast<std::int32_t>(std::lround(cssWidth * ratio))),
                                 std::max(1, static_cast<std::int32_t>(std::lround(cssHeight * ratio)))};
        // Both are compared because a new pixel ratio can change the drawable alone. Leaving early
        // matters, since setting a canvas's size clears it even when the size is the same. The
        // first call always gets past this, as the stored sizes start at 0.
        if (window == windowSize_ && drawable == drawableSize_) {
            return false;
        }
        windowSize_ = window;
        drawableSize_ = drawable;
        emscripten_set_canvas_element_size(kCanvas, drawable.width, drawable.height);
        return true;
    }

    void RegisterCallbacks() {
        // The page's size (and with it the canvas's) changes with rotation, resizing and zoom.
        emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, &WebHost::OnResize);
        // The browser keeps sending a touch to the element it began on, so the canvas also hears
        // of fingers that slide off it and lift elsewhere.
        emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, &WebHost::OnTouch);
        emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, &WebHost::OnTouch);
        emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, &WebHost::OnTouch);
        emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, &WebHost::OnTouch);
        emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, &WebHost::OnMouse);
        emscripten_set_mousemove_callback(kCanvas, this, EM_TRUE, &WebHost::OnMouse);
        // Releases are heard on the whole page, so a press dragged off the canvas still ends.
        emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, &WebHost::OnMouse);
        emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_FALSE, &WebHost::OnKey);
        emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_FALSE, &WebHost::OnKey);
    }

    static EM_BOOL OnResize(int, const EmscriptenUiEvent*, void* user) {
        // Only noted here; measuring waits for PollEvents, so the sizes don't change in the middle
        // of a frame.
        static_cast<WebHost*>(user)->resized_ = true;
        return EM_FALSE;
    }

    static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* user) {
        auto& host = *static_cast<WebHost*>(user);
        for (int i = 0; i < event->numTouches; ++i) {
            const EmscriptenTouchPoint& touch = event->touches[i];
            // The list also holds fingers that are down but not part of this event; without the
            // check a second finger's touchstart would press the first one again.
            if (!touch.isChanged) {
                continue;
            }
            const FingerIds::FingerKey finger{kTouchDevice, touch.identifier};
            // Relative to the canvas in CSS pixels, the unit of windowSize_ rather than of
            // drawableSize_.
            const glm::vec2 position(static_cast<float>(touch.targetX), static_cast<float>(touch.targetY));
            if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
                host.pending_.push_back(
                    WindowPointerEvent{PointerPhase::Down, host.fingers_.Press(finger), position});
            } else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
                // A move of a finger with no known id is dropped.
                if (const auto id = host.fingers_.Find(finger)) {
                    host.pending_.push_back(WindowPointerEvent{PointerPhase::Move, *id, position});
                }
            } else if (const auto id = host.fingers_.Release(finger)) {
                host.pending_.push_back(WindowPointerEvent{PointerPhase::Up, *id, position});
            }
        }
        return EM_TRUE; // no mouse events made up from the touches, no scrolling or zooming
    }

    static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* user) {
        auto& host = *static_cast<WebHost*>(user);
        const glm::vec2 position(static_cast<float>(event->targetX), static_cast<float>(event->targetY));
        const std::int32_t id = MouseButtonPointerId(event->button);
        if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
            host.heldButtons_.push_back(id);
            host.pending_.push_back(WindowPointerEvent{PointerPhase::Down, id, position});
        } else if (type == EMSCRIPTEN_EVENT_MOUSEUP) {
            // Releases come from the whole page, so one whose press was not on the canvas has no
            // entry here and is ignored.
            const auto held = std::find(host.heldButtons_.begin(), host.heldButtons_.end(), id);
            if (held != host.heldButtons_.end()) {
                host.heldButtons_.erase(held);
                host.pending_.push_back(WindowPointerEvent{PointerPhase::Up, id, position});
            }
        } else {
            // A mousemove doesn't say which button it belongs to, so each held button gets its own
            // Move: with left and right down, one event queues two. With none held nothing is
            // queued, so hovering goes unreported.
            for (const std::int32_t button : host.heldButtons_) {
                host.pending_.push_back(WindowPointerEvent{PointerPhase::Move, button, position});
            }
        }
        return EM_TRUE;
    }

    static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* event, void* user) {
        auto& host = *static_cast<WebHost*>(user);
        const Key key = KeyOf(event->code);
        // Returning false leaves the key to the browser, so its own shortcuts and typing go on
        // working.
        if (key == Key::Other) {
            return EM_FALSE;
        }
        // A held key keeps sending keydown; the repeats are passed on marked as such, and the
        // receiver decides whether they count.
        host.pending_.push_back(KeyEvent{key, type == EMSCRIPTEN_EVENT_KEYDOWN, event->repeat == EM_TRUE});
        return EM_TRUE;
    }

    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
    double startTime_ = 0.0;
    double lastFrame_ = -1.0;
    PixelSize windowSize_{0, 0};
    PixelSize drawableSize_{0, 0};
    // Set by OnResize, cleared by PollEvents.
    bool resized_ = false;
    // Gives each finger its pointer id from touchstart until it lifts or is cancelled.
    FingerIds fingers_;
    // Pointer ids of the buttons pressed on the canvas and not yet released, in order of pressing.
    std::vector<std::int32_t> heldButtons_;
    // Input in order of arrival since the last PollEvents.
    std::vector<PlatformEvent> pending_;
};

} // namespace

std::unique_ptr<Host> CreateWebHost(const HostConfig& config) {
    return std::make_unique<WebHost>(config);
}

} // namespace Engine
