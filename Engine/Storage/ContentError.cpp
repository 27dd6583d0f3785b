/*
 * Puts the path in front of the message for what(), or uses the message alone when the path is
 * empty.
 */
#include "Engine/Storage/ContentError.h"

namespace Engine {
namespace {

std::string Describe(const std::string& path, const std::string& message) {
    return path.empty() ? message : path + ": " + message;
}

} // namespace

ContentError::ContentError(std::string path, std::string message)
    : std::runtime_error(Describe(path, message)), path_(std::move(path)), message_(std::move(message)) {}

} // namespace Engine
