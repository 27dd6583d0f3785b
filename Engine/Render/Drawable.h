#pragma once

#include <cstddef>
#include <limits>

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
    // A copy is a different drawable: it is not listed where the original is.
    Drawable(const Drawable& /*other*/) {}
    Drawable& operator=(const Drawable& /*other*/) { return *this; }

private:
    friend class RenderWorld;
    static constexpr std::size_t kUnlisted = std::numeric_limits<std::size_t>::max();
    std::size_t worldSlot_ = kUnlisted; // its place in the render world's list, to leave it at once
};

} // namespace Engine
