#pragma once

#include "Engine/Render/Gl/GlObject.h"

#include <vector>

namespace Engine {

// The main light's depth maps: one layer of a depth texture array per cascade, sampled with
// hardware depth comparison (bilinear PCF) through a sampler2DArrayShadow.
class GlShadowMap {
public:
    // Makes sure there are `layers` layers of `resolution` x `resolution` texels.
    void Ensure(int resolution, int layers);
    // Binds layer `layer` for drawing depth and clears it.
    void BeginLayer(int layer) const;

    GLuint texture() const { return texture_.get(); }
    int resolution() const { return resolution_; }
    int layers() const { return layers_; }

private:
    GlObject texture_;
    std::vector<GlObject> framebuffers_;
    int resolution_ = 0;
    int layers_ = 0;
};

} // namespace Engine
