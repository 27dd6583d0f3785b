/*
 * Works in three passes per LateUpdate: clear the marks, mark what stands on the sight lines now
 * and a little ahead, then move opacities towards their targets and drop finished entries. The
 * list of fades is the shared state: marking adds or flags an entry, and the last pass is what
 * changes materials. Scenery with colliders is found by physics rays, the rest by a box test over
 * a list gathered when the followed hero changes. Material instances circulate between a stock
 * filled in Start and the renderers being faded.
 */
#include "Game/SightLineFade.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Scene.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/PhysicsWorld.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Render/Components/MeshFilter.h"
#include "Game/FollowCamera.h"
#include "Game/Level.h"
#include "Game/Player.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>
#include <memory>
#include <utility>

namespace Tarnwick {

namespace {

// Whether the segment from a to b meets the box of the renderer's mesh, in the mesh's own frame
// (exact for the boxes most scenery is made of, a little generous for round meshes).
bool SegmentMeetsMeshBox(Engine::MeshRenderer& renderer, const glm::vec3& a, const glm::vec3& b) {
    Engine::MeshFilter* filter = renderer.gameObject().GetComponent<Engine::MeshFilter>();
    if (filter == nullptr) {
        return false;
    }
    const std::shared_ptr<Engine::Mesh>& mesh = filter->sharedMesh();
    if (!mesh || mesh->empty()) {
        return false;
    }
    // An affine transform keeps fractions along a segment, so a crossing found at t in the mesh's
    // frame is at the same t between a and b, even when the object is scaled.
    const glm::mat4 toLocal = glm::inverse(renderer.transform().localToWorldMatrix());
    const glm::vec3 from(toLocal * glm::vec4(a, 1.0f));
    const glm::vec3 along = glm::vec3(toLocal * glm::vec4(b, 1.0f)) - from;
    const Engine::Bounds& box = mesh->bounds();
    // The stretch of the segment, as fractions 0..1, that lies inside the box on the axes tested
    // so far. It starts as the whole segment and shrinks with the axes.
    float enter = 0.0f;
    float leave = 1.0f;
    for (int axis = 0; axis < 3; ++axis) {
        // Nearly parallel to this pair of faces: dividing would blow up, so the start point
        // decides. Outside them the segment misses the box; between them this axis sets no limit.
        if (std::abs(along[axis]) < 1e-9f) {
            if (from[axis] < box.min[axis] || from[axis] > box.max[axis]) {
                return false;
            }
            continue;
        }
        // Where the segment crosses the two faces. From -3 along 4 with a box of -1..1, t0 is 0.5
        // and t1 is 1, so the second half is inside. A segment running the other way meets the max
        // face first, hence the min and max below.
        const float t0 = (box.min[axis] - from[axis]) / along[axis];
        const float t1 = (box.max[axis] - from[axis]) / along[axis];
        enter = std::max(enter, std::min(t0, t1));
        leave = std::min(leave, std::max(t0, t1));
        if (enter > leave) {
            return false;
        }
    }
    return true;
}

} // namespace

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
    // The lists a frame fills keep their storage; room for busy stretches now.
    fades_.reserve(spareMaterialsAtStart * 2);
    renderers_.reserve(spareMaterialsAtStart * 2);
    spareMaterials_.reserve(spareMaterialsAtStart * 2);
    // A spare takes a copy of a faded renderer's shared material, name and texture path included.
    hits_.reserve(spareMaterialsAtStart * 2);
    while (spareMaterials_.size() < spareMaterialsAtStart) {
        auto spare = std::make_shared<Engine::Material>();
        spare->ReserveText(materialTextRoom);
        spareMaterials_.push_back(std::move(spare));
    }
}

void SightLineFade::LateUpdate() {
    // Marks last one frame. With no camera or nothing to follow, they stay cleared and all faded
    // scenery returns to opaque.
    for (Fade& fade : fades_) {
        fade.inTheWay = false;
    }
    FollowCamera* camera = camera_.get();
    if (camera != nullptr && camera->FollowTransform) {
        const glm::vec3 eye = transform().position();
        const glm::vec3 root = camera->FollowTransform->position();
        const glm::vec3 head = root + glm::vec3(0.0f, headHeight, 0.0f);
        // Gathering walks the whole level, so it is done when the followed transform changes and
        // not every frame.
        if (decoratedFor_.get() != camera->FollowTransform.get()) {
            GatherDecorations(*camera->FollowTransform);
        }
        // The camera follows the hero at a fixed offset, so both move by the hero's velocity.
        const glm::vec3 velocity = camera->playerRootRb ? camera->playerRootRb->velocity() : glm::vec3(0.0f);
        const int steps = std::max(lookAheadSteps, 0);
        // With 3 steps over 0.3 seconds the lines are tested at 0, 0.1, 0.2 and 0.3 seconds. Zero
        // or negative steps leave the present moment alone, and the division is skipped.
        for (int step = 0; step <= steps; ++step) {
            const float seconds =
                steps > 0 ? lookAheadSeconds * static_cast<float>(step) / static_cast<float>(steps) : 0.0f;
            MarkInTheWay(eye + velocity * seconds, root + velocity * seconds);
            MarkInTheWay(eye + velocity * seconds, head + velocity * seconds);
            MarkDecorationsInTheWay(eye + velocity * seconds, root + velocity * seconds);
        }
    }
    // Opacity change for this frame. Going from 1 to 0.25 in 0.2 seconds, a frame of 0.02 seconds
    // gives 0.075, so a full fade takes ten frames. Without a positive fade time the step is 1,
    // which covers the whole range at once.
    const float step = fadeSeconds > 0.0f
                           ? (1.0f - seeThroughOpacity) * scene().time().unscaledDeltaTime() / fadeSeconds
                           : 1.0f;
    for (Fade& fade : fades_) {
        Engine::MeshRenderer* renderer = fade.renderer.get();
        if (renderer == nullptr) {
            continue;
        }
        const float target = fade.inTheWay ? seeThroughOpacity : 1.0f;
        // Stops at the target: 0.30 less a step of 0.075 becomes 0.25, not 0.225.
        fade.opacity = fade.opacity < target ? std::min(fade.opacity + step, target)
                                             : std::max(fade.opacity - step, target);
        Apply(*renderer, fade.opacity);
    }
    // Must follow the loop above: Apply has by then handed back the shared material of renderers
    // that reached full opacity, and dropping an entry earlier would leave its renderer with the
    // instance.
    std::erase_if(fades_, [](const Fade& fade) { return !fade.renderer || fade.opacity >= 1.0f; });
}

// Restores the shared materials at once, as no further LateUpdate would finish the fades while
// this is disabled.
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
    // Too short to yield a dependable direction when divided by its length.
    if (length < 1e-4f) {
        return;
    }
    // Both lists keep their storage from frame to frame.
    Engine::PhysicsWorld::Of(scene()).RaycastAll(from, line / length, length, sceneryMask,
                                                 Engine::QueryTriggerInteraction::Collide, hits_);
    for (const Engine::RaycastHit& hit : hits_) {
        const Engine::GameObject& whole =
            hit.rigidbody != nullptr ? hit.rigidbody->gameObject() : hit.collider->gameObject();
        whole.GetComponentsInChildren(renderers_);
        for (Engine::MeshRenderer* renderer : renderers_) {
            MarkRenderer(*renderer);
        }
    }
}

void SightLineFade::MarkDecorationsInTheWay(const glm::vec3& from, const glm::vec3& to) {
    for (const Engine::Ref<Engine::MeshRenderer>& decoration : decorations_) {
        Engine::MeshRenderer* renderer = decoration.get();
        if (renderer != nullptr && renderer->enabled() && SegmentMeetsMeshBox(*renderer, from, to)) {
            MarkRenderer(*renderer);
        }
    }
}

void SightLineFade::GatherDecorations(Engine::Transform& hero) {
    // Recorded before the level is looked up, so a hero outside any level is not searched for
    // again each frame; its list just stays empty.
    decoratedFor_ = hero;
    decorations_.clear();
    const Level* level = hero.gameObject().GetComponentInParent<Level>();
    if (level == nullptr) {
        return;
    }
    for (Engine::MeshRenderer* renderer :
         level->gameObject().GetComponentsInChildren<Engine::MeshRenderer>()) {
        const Engine::GameObject& object = renderer->gameObject();
        // The collider test looks at the object itself, so a mesh whose collider sits on a parent
        // is listed too; being marked by both routes is harmless. The hero's own meshes are kept
        // out, or they would fade along with the scenery.
        if (object.GetComponent<Engine::Collider>() == nullptr && object.layer() != Engine::Layers::Player &&
            object.GetComponentInParent<Player>() == nullptr) {
            decorations_.emplace_back(*renderer);
        }
    }
}

void SightLineFade::MarkRenderer(Engine::MeshRenderer& renderer) {
    // Surfaces that are see-through by design (water, the goal) are left as they are.
    if (renderer.sharedMaterial().transparent()) {
        return;
    }
    // Several lines can meet the same renderer in one frame. A second entry would move its opacity
    // twice per frame, so an existing one is flagged again.
    const auto found = std::find_if(fades_.begin(), fades_.end(),
                                    [&](const Fade& fade) { return fade.renderer.get() == &renderer; });
    if (found != fades_.end()) {
        found->inTheWay = true;
    } else {
        // Starts opaque and already marked, so its first fade step comes later in this same
        // LateUpdate.
        fades_.push_back(Fade{Engine::Ref<Engine::MeshRenderer>(renderer), 1.0f, true});
    }
}

void SightLineFade::Apply(Engine::MeshRenderer& renderer, float opacity) {
    if (opacity >= 1.0f) {
        // Back to the shared material: drawn opaque again, casting shadows, batched with its kind.
        if (std::shared_ptr<Engine::Material> storage = renderer.TakeMaterialInstance()) {
            spareMaterials_.push_back(std::move(storage));
        }
        return;
    }
    // The spare leaves the stock only if the renderer accepts it.
    if (!spareMaterials_.empty() && renderer.LendMaterialInstance(spareMaterials_.back())) {
        spareMaterials_.pop_back();
    }
    // Computed from the shared colour each time. With a shared alpha of 1 and opacity 0.25 this
    // stays at 0.25; multiplying the instance's own alpha would give 0.0625 a frame later.
    const Engine::Material& shared = renderer.sharedMaterial();
    Engine::Material& own = renderer.material();
    Engine::Color color = shared.color();
    color.a = shared.color().a * opacity;
    own.SetColor(color);
    own.SetTransparent(true);
}

} // namespace Tarnwick
