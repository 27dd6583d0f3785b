#pragma once

#include "Engine/Assets/AssetLoader.h"
#include "Engine/Assets/TemplateData.h"
#include "Engine/Core/ObjectTemplate.h"

#include <cstddef>
#include <filesystem>
#include <string>

namespace Engine {

// A template loaded from a .json resource: a tree of objects with their components and fields.
// Each instance is a fresh tree whose references point into itself. See TemplateParser.h for the
// file format.
class Template final : public ObjectTemplate {
public:
    Template(std::string resourcePath, std::filesystem::path file, TemplateData data);

    // Builds the tree under `parent` with the root's own local placement. Awake/OnEnable of the new
    // behaviours come after every field of the tree has been read.
    GameObject& Build(Scene& scene, Transform* parent) const override;

    const std::string& resourcePath() const { return resourcePath_; }
    const std::filesystem::path& file() const { return file_; }
    std::size_t objectCount() const { return data_.objects.size(); }
    const TemplateData& data() const { return data_; }

    // The loader: the JSON is parsed on the worker; the tree is checked on the main thread.
    static AssetFinish Prepare(const AssetSource& source);

private:
    std::string resourcePath_;
    std::filesystem::path file_;
    TemplateData data_;
};

} // namespace Engine
