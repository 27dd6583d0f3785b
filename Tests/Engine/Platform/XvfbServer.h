#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace Engine::Testing {

// A private X server (Xvfb, with Mesa's GLX) for window tests. It takes a free display number (Xvfb
// picks it itself), points DISPLAY at it and selects SDL's X11 driver; the destructor stops it and
// restores the environment.
class XvfbServer {
public:
    explicit XvfbServer(int screenWidth = 1280, int screenHeight = 1024);
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    bool running() const { return pid_ > 0; }
    // ":N", or empty when the server could not start (see error()).
    const std::string& display() const { return display_; }
    const std::string& error() const { return error_; }

private:
    pid_t pid_ = -1;
    std::string display_;
    std::string error_;
    std::string savedDisplay_;
    std::string savedVideoDriver_;
    bool hadDisplay_ = false;
    bool hadVideoDriver_ = false;
};

// Runs a command (argv[0] looked up on PATH) and returns its exit code and standard output; -1 when
// it could not be started.
struct CommandResult {
    int exitCode = -1;
    std::string output;
};
CommandResult RunCommand(const std::vector<std::string>& argv);

// xdotool against the current DISPLAY: moves the mouse to a point of the window titled `title`
// (waiting until it is visible) and presses or releases a button there.
bool XdotoolMouse(const std::string& title, int windowX, int windowY, bool press, int button = 1);
// Presses and releases a key ("Escape", "F11", "r") in the window titled `title`.
bool XdotoolKey(const std::string& title, const std::string& key);

} // namespace Engine::Testing
