#pragma once

#include "Engine/Core/Log.h"

#include <functional>
#include <string>

namespace Engine {

// Hands the message of every exception written to a log to one function, from construction until it
// is destroyed (or moved from): whatever plays on its own (the games' bots) stops at the first content
// error this way. The log must outlive it; a scene's components may hold one on the scene's log.
class LoggedExceptionListener {
public:
    using Handler = std::function<void(const std::string& message)>;

    LoggedExceptionListener() = default;
    LoggedExceptionListener(Log& log, Handler onException);
    LoggedExceptionListener(LoggedExceptionListener&& other) noexcept;
    LoggedExceptionListener& operator=(LoggedExceptionListener&& other) noexcept;
    LoggedExceptionListener(const LoggedExceptionListener&) = delete;
    LoggedExceptionListener& operator=(const LoggedExceptionListener&) = delete;
    ~LoggedExceptionListener();

private:
    void Remove() noexcept;

    Log* log_ = nullptr;
    Log::ListenerId id_ = 0;
};

} // namespace Engine
