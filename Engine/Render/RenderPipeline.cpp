/*
 * Holds the current settings asset apart from the copy that a frame draws with, and loads such
 * assets from JSON. Edits and switches touch only the asset until BeginFrame copies its values.
 */
#include "Engine/Render/RenderPipeline.h"

#include "Engine/Storage/ContentError.h"
#include "Engine/Storage/Json.h"

#include <fstream>
#include <sstream>

namespace Engine {

RenderPipeline::RenderPipeline() : RenderPipeline(std::make_shared<RenderPipelineAsset>()) {}

// The snapshot reads through current_, so current_ has to stay declared before frame_ in the
// class. A null argument becomes a default asset.
RenderPipeline::RenderPipeline(std::shared_ptr<RenderPipelineAsset> current)
    : current_(current ? std::move(current) : std::make_shared<RenderPipelineAsset>()),
      frame_(RenderSettings::From(*current_)) {}

void RenderPipeline::SetCurrentAsset(std::shared_ptr<RenderPipelineAsset> asset) {
    if (asset) {
        current_ = std::move(asset);
    }
}

const RenderSettings& RenderPipeline::BeginFrame() {
    // Overwrites the same member, so references returned earlier show the new values too.
    frame_ = RenderSettings::From(*current_);
    return frame_;
}

std::shared_ptr<RenderPipelineAsset> LoadRenderPipelineAsset(const std::filesystem::path& path) {
    std::ifstream file(path);
    if (!file) {
        throw ContentError(path.string(), "cannot open the render pipeline asset");
    }
    std::stringstream text;
    text << file.rdbuf();
    auto asset = std::make_shared<RenderPipelineAsset>();
    // A missing field counts as an error, so a new asset field must also be added to existing
    // files.
    if (const ReadResult result = FromJson(text.str(), *asset, MissingField::Error); !result) {
        throw ContentError(result.path, path.string() + ": " + result.error);
    }
    return asset;
}

} // namespace Engine
