/*
 * Registers a filtering lambda with a log on construction and removes it by id on destruction; a
 * null log_ means there is nothing left to remove.
 */
#include "Engine/Core/LoggedExceptionListener.h"

#include <utility>

namespace Engine {

LoggedExceptionListener::LoggedExceptionListener(Log& log, Handler onException)
    : log_(&log), id_(log.AddListener([onException = std::move(onException)](
                                          const std::string& message, const std::string&, LogType type) {
          if (type == LogType::Exception) {
              onException(message);
          }
      })) {}

// The lambda captures the handler and not this, so a move only hands over the log pointer and the
// id, and the registration itself stays as it is.
LoggedExceptionListener::LoggedExceptionListener(LoggedExceptionListener&& other) noexcept
    : log_(std::exchange(other.log_, nullptr)), id_(std::exchange(other.id_, 0)) {}

LoggedExceptionListener& LoggedExceptionListener::operator=(LoggedExceptionListener&& other) noexcept {
    if (this != &other) {
        Remove();
        log_ = std::exchange(other.log_, nullptr);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

LoggedExceptionListener::~LoggedExceptionListener() {
    Remove();
}

void LoggedExceptionListener::Remove() noexcept {
    if (log_ != nullptr) {
        log_->RemoveListener(id_);
        log_ = nullptr;
    }
}

} // namespace Engine
