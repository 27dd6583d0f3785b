#pragma once

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/Physics/Layers.h"
#include "Engine/Physics/RaycastHit.h"
#include "Engine/Render/Components/MeshRenderer.h"

#include <cstddef>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

namespace Tarnwick {

class FollowCamera;

// Keeps the hero in sight: scenery standing between the camera and the hero fades to see-through
// and comes back once the line is clear. Each frame, after the camera has moved, rays go from the
// camera to the hero's root and to a point above it, where they are now and where they will be over
// the next moments (so a wall is faded by the time it covers the hero, not after). Every opaque mesh
// of what those rays meet fades: the hit collider's body with all its parts (a windmill's hub turns
// with its blades), or the collider's object with its children (a barrel's model). Decorations that
// have no collider of their own are tested against their mesh's box instead. A faded renderer gets
// its own material instance and is handed back its shared material once fully opaque again.
class SightLineFade : public Engine::Behaviour {
public:
    // The opacity of scenery in the way.
    float seeThroughOpacity = 0.25f;
    // Seconds a full fade out or back in takes.
    float fadeSeconds = 0.2f;
    // Seconds of the hero's motion the rays look ahead, in `lookAheadSteps` even steps.
    float lookAheadSeconds = 0.3f;
    int lookAheadSteps = 3;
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
        v("lookAheadSteps", lookAheadSteps);
        v("headHeight", headHeight);
    }

private:
    struct Fade {
        Engine::Ref<Engine::MeshRenderer> renderer;
        float opacity = 1.0f;
        bool inTheWay = false;
    };

    // Everything but the hero; triggers count too (props such as statues have trigger pieces that
    // are drawn solid).
    static constexpr Engine::LayerMask sceneryMask =
        Engine::Layers::DefaultRaycastLayers & ~Engine::Layers::MaskOf(Engine::Layers::Player);

    void MarkInTheWay(const glm::vec3& from, const glm::vec3& to);
    void MarkDecorationsInTheWay(const glm::vec3& from, const glm::vec3& to);
    // The meshes of the hero's level that no collider of their own stands for, gathered as a level
    // starts.
    void GatherDecorations(Engine::Transform& hero);
    void MarkRenderer(Engine::MeshRenderer& renderer);
    void Apply(Engine::MeshRenderer& renderer, float opacity);

    Engine::Ref<FollowCamera> camera_;
    Engine::Ref<Engine::Transform> decoratedFor_;
    std::vector<Engine::Ref<Engine::MeshRenderer>> decorations_;
    std::vector<Fade> fades_;
    // Scratch for MarkInTheWay: the ray's hits and the renderers of the object hit.
    std::vector<Engine::RaycastHit> hits_;
    std::vector<Engine::MeshRenderer*> renderers_;
    // Material instances lent to faded renderers and taken back once they are opaque, so fades in
    // play allocate none (the stock grows if more renderers fade at once than it holds).
    static constexpr std::size_t spareMaterialsAtStart = 32;
    std::vector<std::shared_ptr<Engine::Material>> spareMaterials_;
    // Characters of name and texture path a spare has room for.
    static constexpr std::size_t materialTextRoom = 96;
};

} // namespace Tarnwick
