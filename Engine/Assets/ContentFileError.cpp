/*
 * Composes the text of what() up front; With adds its note to a copy's text and leaves message()
 * and path() as they were.
 */
#include "Engine/Assets/ContentFileError.h"

namespace Engine {

ContentFileError::ContentFileError(std::filesystem::path file, std::string path, std::string message)
    : ContentError(std::move(path), std::move(message)), file_(std::move(file)) {
    // The accessors are used because the parameters have been moved from.
    text_ = file_.string() + ": " + (this->path().empty() ? "" : this->path() + ": ") + this->message();
}

ContentFileError ContentFileError::With(const std::string& note) const {
    ContentFileError noted = *this;
    noted.text_ += " (" + note + ")";
    return noted;
}

} // namespace Engine
