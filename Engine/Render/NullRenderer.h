#pragma once

#include "Engine/Render/Renderer.h"

namespace Engine {

// The renderer of headless runs: frames go through the same calls (the scene's render list is
// still built, the overlay still emptied) but nothing is drawn and no GL is linked.
class NullRenderer final : public Renderer {
public:
    void PresentInto(const PresentRect&, glm::ivec2) override {}
    FramePixels ReadPixels() const override { return {}; }
    bool drawsPixels() const override { return false; }

protected:
    void DrawFrame(const RenderList& list, const RenderSettings& settings, glm::ivec2 outputSize,
                   FrameStats& stats) override;
};

} // namespace Engine
