/*
 * Turns SIGTERM, SIGINT and SIGHUP into one flag that the handler sets and the program polls; once
 * set, it stays set.
 */
#include "Engine/Runtime/QuitSignals.h"

#include <atomic>
#include <csignal>
#include <initializer_list>

namespace Engine {

namespace {
// The one thing a signal handler may touch.
std::atomic<bool> quitSignal{false};
static_assert(std::atomic<bool>::is_always_lock_free, "a signal handler needs a lock-free flag");

extern "C" void OnQuitSignal(int) {
    // Relaxed order is enough: the flag publishes no other data.
    quitSignal.store(true, std::memory_order_relaxed);
}
} // namespace

void InstallQuitSignalHandlers() {
    // Zeroed flags leave out SA_RESTART, so a signal can interrupt a blocking call.
    struct sigaction action = {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        sigaction(signal, &action, nullptr);
    }
}

bool QuitSignalReceived() {
    return quitSignal.load(std::memory_order_relaxed);
}

} // namespace Engine
