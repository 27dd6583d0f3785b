#pragma once

namespace Engine {

struct CameraView;
struct RenderList;
class RenderWorld;

// Something the renderer draws each frame. Registered with the scene's RenderWorld while it takes
// part in the frame; `Collect` adds its draw items for the given camera (billboards and ribbons face
// it) and may rebuild dynamic meshes it owns, which must stay alive until the frame is drawn.
class Drawable {
public:
    virtual ~Drawable() = default;
    virtual void Collect(const CameraView& camera, RenderWorld& world, RenderList& list) = 0;

protected:
    Drawable() = default;
    Drawable(const Drawable&) = default;
    Drawable& operator=(const Drawable&) = default;
};

} // namespace Engine
