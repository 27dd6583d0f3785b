#pragma once

#include <stdexcept>
#include <string>

namespace Engine {

// A record or content file that does not fit the shape the code expects. `path` is the JSON pointer
// (RFC 6901) of the value at fault, "" for the document itself, e.g. "/objects/3/components/1/Speed".
class ContentError : public std::runtime_error {
public:
    ContentError(std::string path, std::string message);

    const std::string& path() const noexcept { return path_; }
    const std::string& message() const noexcept { return message_; }

private:
    std::string path_;
    std::string message_;
};

} // namespace Engine
