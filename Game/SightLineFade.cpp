#include "Game/SightLineFade.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Scene.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/PhysicsWorld.h"
#include "Game/FollowCamera.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace Tarnwick {

std::vector<Engine::MeshRenderer*> SightLineFade::FadedRenderers() const {
    std::vector<Engine::MeshRenderer*> faded;
    for (const Fade& fade : fades_) {
        if (fade.renderer && fade.opacity < 1.0f) {
            faded.push_back(fade.renderer.get());
        }
    }
    return faded;
}

void SightLineFade::Start() {
    camera_ = gameObject().GetComponent<FollowCamera>();
}

void SightLineFade::LateUpdate() {
    for (Fade& fade : fades_) {
        fade.inTheWay = false;
    }
    FollowCamera* camera = camera_.get();
    if (camera != nullptr && camera->FollowTransform) {
        const glm::vec3 eye = transform().position();
        const glm::vec3 root = camera->FollowTransform->position();
        const glm::vec3 head = root + glm::vec3(0.0f, headHeight, 0.0f);
        // The camera follows the hero at a fixed offset, so both move by the hero's velocity.
        const glm::vec3 ahead =
            camera->playerRootRb ? camera->playerRootRb->velocity() * lookAheadSeconds : glm::vec3(0.0f);
        MarkInTheWay(eye, root);
        MarkInTheWay(eye, head);
        MarkInTheWay(eye + ahead, root + ahead);
        MarkInTheWay(eye + ahead, head + ahead);
    }
    const float step = fadeSeconds > 0.0f
                           ? (1.0f - seeThroughOpacity) * scene().time().unscaledDeltaTime() / fadeSeconds
                           : 1.0f;
    for (Fade& fade : fades_) {
        Engine::MeshRenderer* renderer = fade.renderer.get();
        if (renderer == nullptr) {
            continue;
        }
        const float target = fade.inTheWay ? seeThroughOpacity : 1.0f;
        fade.opacity = fade.opacity < target ? std::min(fade.opacity + step, target)
                                             : std::max(fade.opacity - step, target);
        Apply(*renderer, fade.opacity);
    }
    std::erase_if(fades_, [](const Fade& fade) { return !fade.renderer || fade.opacity >= 1.0f; });
}

void SightLineFade::OnDisable() {
    for (const Fade& fade : fades_) {
        if (Engine::MeshRenderer* renderer = fade.renderer.get()) {
            Apply(*renderer, 1.0f);
        }
    }
    fades_.clear();
}

void SightLineFade::MarkInTheWay(const glm::vec3& from, const glm::vec3& to) {
    const glm::vec3 line = to - from;
    const float length = glm::length(line);
    if (length < 1e-4f) {
        return;
    }
    const auto hits = Engine::PhysicsWorld::Of(scene()).RaycastAll(from, line / length, length, sceneryMask,
                                                                   Engine::QueryTriggerInteraction::Collide);
    for (const Engine::RaycastHit& hit : hits) {
        for (Engine::MeshRenderer* renderer :
             hit.collider->gameObject().GetComponentsInChildren<Engine::MeshRenderer>()) {
            MarkRenderer(*renderer);
        }
    }
}

void SightLineFade::MarkRenderer(Engine::MeshRenderer& renderer) {
    // Surfaces that are see-through by design (water, the goal) are left as they are.
    if (renderer.sharedMaterial().transparent()) {
        return;
    }
    const auto found = std::find_if(fades_.begin(), fades_.end(),
                                    [&](const Fade& fade) { return fade.renderer.get() == &renderer; });
    if (found != fades_.end()) {
        found->inTheWay = true;
    } else {
        fades_.push_back(Fade{Engine::Ref<Engine::MeshRenderer>(renderer), 1.0f, true});
    }
}

void SightLineFade::Apply(Engine::MeshRenderer& renderer, float opacity) {
    if (opacity >= 1.0f) {
        // Back to the shared material: drawn opaque again, casting shadows, batched with its kind.
        renderer.SetSharedMaterial(renderer.sharedMaterialPtr());
        return;
    }
    const Engine::Material& shared = renderer.sharedMaterial();
    Engine::Material& own = renderer.material();
    Engine::Color color = shared.color();
    color.a = shared.color().a * opacity;
    own.SetColor(color);
    own.SetTransparent(true);
}

} // namespace Tarnwick
