#pragma once

#include "Engine/Render/RenderPipelineAsset.h"
#include "Engine/Render/RenderSettings.h"

#include <filesystem>
#include <memory>

namespace Engine {

// Which render-pipeline settings asset is in force (a scene service). Anyone may switch the current
// asset or change the values of any asset at any time; the renderer takes a snapshot at the start of
// each frame (`BeginFrame`), so the change shows from the next frame on and never halfway through one.
class RenderPipeline {
public:
    // Starts with a default asset so that a scene without content settings still draws.
    RenderPipeline();
    explicit RenderPipeline(std::shared_ptr<RenderPipelineAsset> current);

    const std::shared_ptr<RenderPipelineAsset>& currentAsset() const { return current_; }
    // A null asset is ignored: there is always a current one.
    void SetCurrentAsset(std::shared_ptr<RenderPipelineAsset> asset);

    // Takes the snapshot for the frame about to be drawn and returns it.
    const RenderSettings& BeginFrame();
    // The snapshot of the frame being (or last) drawn.
    const RenderSettings& frameSettings() const { return frame_; }

private:
    std::shared_ptr<RenderPipelineAsset> current_;
    RenderSettings frame_;
};

// Reads an asset from a JSON file holding every field of RenderPipelineAsset. Throws ContentError
// (with the file and the field at fault) when the file is missing or malformed.
std::shared_ptr<RenderPipelineAsset> LoadRenderPipelineAsset(const std::filesystem::path& path);

} // namespace Engine
