#pragma once

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/Physics/Layers.h"
#include "Engine/Render/Components/MeshRenderer.h"

#include <glm/vec3.hpp>
#include <vector>

namespace Tarnwick {

class FollowCamera;

// Keeps the hero in sight: scenery standing between the camera and the hero fades to see-through
// and comes back once the line is clear. Each frame, after the camera has moved, rays go from the
// camera to the hero's root and to a point above it, both where they are now and where they will be
// a moment ahead (so a wall fades before it covers the hero, not after). Every opaque mesh on a
// collider those rays meet fades; the renderer gets its own material instance while faded and is
// handed back its shared material once fully opaque again.
class SightLineFade : public Engine::Behaviour {
public:
    // The opacity of scenery in the way.
    float seeThroughOpacity = 0.25f;
    // Seconds a full fade out or back in takes.
    float fadeSeconds = 0.2f;
    // Seconds of the hero's motion the rays look ahead.
    float lookAheadSeconds = 0.15f;
    // How far above the root the second ray aims (about the head).
    float headHeight = 0.6f;

    // The renderers now drawn faded (below full opacity), for tests and the debug view.
    std::vector<Engine::MeshRenderer*> FadedRenderers() const;

    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;

    template <class V>
    void Fields(V& v) {
        v("seeThroughOpacity", seeThroughOpacity);
        v("fadeSeconds", fadeSeconds);
        v("lookAheadSeconds", lookAheadSeconds);
        v("headHeight", headHeight);
    }

private:
    struct Fade {
        Engine::Ref<Engine::MeshRenderer> renderer;
        float opacity = 1.0f;
        bool inTheWay = false;
    };

    // Scenery only: the hero and hook points never fade, and triggers count (props such as
    // statues have trigger pieces that are drawn solid).
    static constexpr Engine::LayerMask sceneryMask = Engine::Layers::DefaultRaycastLayers &
                                                     ~Engine::Layers::MaskOf(Engine::Layers::Player) &
                                                     ~Engine::Layers::MaskOf(Engine::Layers::HookPoint);

    void MarkInTheWay(const glm::vec3& from, const glm::vec3& to);
    void MarkRenderer(Engine::MeshRenderer& renderer);
    static void Apply(Engine::MeshRenderer& renderer, float opacity);

    Engine::Ref<FollowCamera> camera_;
    std::vector<Fade> fades_;
};

} // namespace Tarnwick
