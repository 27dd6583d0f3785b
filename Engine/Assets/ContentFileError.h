#pragma once

#include "Engine/Storage/ContentError.h"

#include <filesystem>
#include <string>

namespace Engine {

// A content error in a particular file: the message names the file, the JSON path of the value at
// fault (when there is one) and what is wrong, e.g.
//   ".../Content/Level3.json: /children/2/components/0/fields/Speed: expected number, found string"
class ContentFileError : public ContentError {
public:
    ContentFileError(std::filesystem::path file, std::string path, std::string message);

    const std::filesystem::path& file() const noexcept { return file_; }
    const char* what() const noexcept override { return text_.c_str(); }

    // The same error with a note of where the file was used, e.g. the template that includes it.
    ContentFileError With(const std::string& note) const;

private:
    std::filesystem::path file_;
    std::string text_;
};

} // namespace Engine
