#pragma once

#include "Engine/Assets/AssetLoader.h"

#include <string>

namespace Engine {

// The text of a .txt resource, as it is in the file (UTF-8, line ends untouched).
class TextAsset {
public:
    explicit TextAsset(std::string text) : text_(std::move(text)) {}
    const std::string& text() const { return text_; }

    // The loader: the whole file is read on the worker.
    static AssetFinish Prepare(const AssetSource& source);

private:
    std::string text_;
};

} // namespace Engine
