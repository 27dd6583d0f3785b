#pragma once

#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace StorageTest {

// Runs `body` in a forked child and returns its exit code (-1 when it did not exit normally). For work
// that changes process-wide state, such as resource limits, and for processes that must die abruptly.
inline int RunInChild(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace StorageTest
