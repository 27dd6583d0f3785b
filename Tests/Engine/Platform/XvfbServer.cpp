/*
 * Runs a private X server for window tests and sends mouse and key input to their windows through
 * xdotool. The constructor spawns Xvfb, waits on a pipe for its display number and then changes
 * the process environment, so windows and commands must come after it. Input functions look up the
 * window id by title and then run a second command on that id, both with the DISPLAY in force at
 * the time. If two servers overlap, they must be destroyed in reverse order for the first
 * environment to come back.
 */
#include "Tests/Engine/Platform/XvfbServer.h"

#include <array>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace Engine::Testing {
namespace {

// The pointers lead into the strings of `args`, which must therefore outlive the result and stay
// unchanged while it is in use. The closing null marks the end of the list for posix_spawnp.
std::vector<char*> ArgvOf(std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (auto& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    return argv;
}

// `had` tells an unset variable from an empty one, so RestoreEnv can unset it again. The value is
// copied because a later setenv may invalidate the pointer from getenv.
void SaveEnv(const char* name, std::string& saved, bool& had) {
    const char* value = std::getenv(name);
    had = value != nullptr;
    saved = had ? value : "";
}

void RestoreEnv(const char* name, const std::string& saved, bool had) {
    if (had) {
        setenv(name, saved.c_str(), 1);
    } else {
        unsetenv(name);
    }
}

} // namespace

// The environment is changed only in the last steps, so each failure path leaves it as it was,
// with error_ set and pid_ at -1.
XvfbServer::XvfbServer(int screenWidth, int screenHeight) {
    std::array<int, 2> pipeFds{};
    if (pipe(pipeFds.data()) != 0) {
        error_ = "pipe failed";
        return;
    }
    // Xvfb writes the display number it took to this descriptor once it accepts connections.
    std::vector<std::string> args{
        "Xvfb",       "-displayfd", std::to_string(pipeFds[1]),
        "-screen",    "0",          std::to_string(screenWidth) + "x" + std::to_string(screenHeight) + "x24",
        "-nolisten",  "tcp",        "-noreset",
        "+extension", "GLX"};
    auto argv = ArgvOf(args);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child drops only the read end. It keeps the write end under the same number, which is
    // the one passed as -displayfd.
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's write end closed, an early exit of Xvfb shows as end of file instead of a
    // ten-second timeout.
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        error_ = "cannot start Xvfb (is the xvfb package installed?)";
        return;
    }
    pid_ = pid;
    std::string number;
    pollfd readable{pipeFds[0], POLLIN, 0};
    // The ten seconds apply to each wait for a byte, not to the whole number. For "99" and a
    // newline the loop collects "99" and stops.
    while (poll(&readable, 1, 10000) > 0) {
        char c = 0;
        if (read(pipeFds[0], &c, 1) != 1 || c == '\n') {
            break;
        }
        number += c;
    }
    close(pipeFds[0]);
    if (number.empty()) {
        error_ = "Xvfb did not report a display";
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        // Makes running() false and keeps the destructor from signalling a process that has
        // already been reaped.
        pid_ = -1;
        return;
    }
    display_ = ":" + number;
    SaveEnv("DISPLAY", savedDisplay_, hadDisplay_);
    SaveEnv("SDL_VIDEODRIVER", savedVideoDriver_, hadVideoDriver_);
    setenv("DISPLAY", display_.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
}

XvfbServer::~XvfbServer() {
    // With no server the environment was never changed, so there is nothing to restore.
    if (pid_ <= 0) {
        return;
    }
    RestoreEnv("DISPLAY", savedDisplay_, hadDisplay_);
    RestoreEnv("SDL_VIDEODRIVER", savedVideoDriver_, hadVideoDriver_);
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
}

CommandResult RunCommand(const std::vector<std::string>& command) {
    std::array<int, 2> pipeFds{};
    if (pipe(pipeFds.data()) != 0) {
        return {};
    }
    auto args = command;
    auto argv = ArgvOf(args);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    // Order matters: the write end must be copied to standard output before the original is
    // closed.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // Otherwise the read loop below would never see end of file, as this process would still hold
    // a write end.
    close(pipeFds[1]);
    CommandResult result;
    if (spawned != 0) {
        close(pipeFds[0]);
        return result;
    }
    std::array<char, 256> buffer{};
    ssize_t count = 0;
    // Read to the end before waiting: a child that fills the pipe blocks until someone reads, and
    // would never exit.
    while ((count = read(pipeFds[0], buffer.data(), buffer.size())) > 0) {
        result.output.append(buffer.data(), static_cast<std::size_t>(count));
    }
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A command ended by a signal gives -1, like one that was not started.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

namespace {

// Returns the first matching id, or an empty string when the search fails. xdotool reads the name
// as a regular expression; the anchors demand the whole title, and special characters in it would
// act as a pattern.
std::string WindowId(const std::string& title) {
    const auto found =
        RunCommand({"xdotool", "search", "--sync", "--onlyvisible", "--name", "^" + title + "$"});
    if (found.exitCode != 0) {
        return {};
    }
    return found.output.substr(0, found.output.find('\n'));
}

} // namespace

bool XdotoolMouse(const std::string& title, int windowX, int windowY, bool press, int button) {
    const std::string window = WindowId(title);
    if (window.empty()) {
        return false;
    }
    // No --sync: it waits for a motion that never comes when the pointer is already there. The X server
    // handles the move before the button anyway, both coming over one connection.
    return RunCommand({"xdotool", "mousemove", "--window", window, std::to_string(windowX),
                       std::to_string(windowY), press ? "mousedown" : "mouseup", std::to_string(button)})
               .exitCode == 0;
}

bool XdotoolKey(const std::string& title, const std::string& key) {
    const std::string window = WindowId(title);
    if (window.empty()) {
        return false;
    }
    // The key goes to whichever window has the focus, so the focus is moved first and --sync waits
    // for that to happen.
    return RunCommand({"xdotool", "windowfocus", "--sync", window, "key", key}).exitCode == 0;
}

} // namespace Engine::Testing
