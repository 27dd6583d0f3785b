#pragma once

// Whether the hero can be seen: the segment from the camera to the hero against the triangles of the
// level's meshes as they are drawn this frame. It reads the render side only (meshes, transforms,
// the material drawn with), so it also sees scenery the game's own fading would miss.
#define GLM_ENABLE_EXPERIMENTAL
#include "Engine/Core/GameObject.h"
#include "Engine/Render/Components/MeshFilter.h"
#include "Engine/Render/Components/MeshRenderer.h"
#include "Game/Level.h"
#include "Game/Player.h"

#include <glm/glm.hpp>
#include <glm/gtx/intersect.hpp>
#include <vector>

namespace AutoplayTest {

// Solid scenery hides what is behind it until it is faded past half way; surfaces that are
// see-through by design (water, the goal) never do.
inline bool Hides(const Engine::MeshRenderer& renderer) {
    const Engine::Material& drawn = renderer.drawnMaterial();
    return !renderer.sharedMaterial().transparent() && (!drawn.transparent() || drawn.color().a > 0.5f);
}

// Whether the object is `ancestor` or lies under it.
inline bool Under(const Engine::Transform& object, const Engine::Transform* ancestor) {
    for (const Engine::Transform* at = &object; at != nullptr; at = at->parent()) {
        if (at == ancestor) {
            return true;
        }
    }
    return false;
}

// The level's meshes, without the hero's (its body, and its hook heads, which fly into the level).
inline std::vector<Engine::MeshRenderer*> LevelScenery(const Engine::GameObject& level,
                                                       const Tarnwick::Player& hero) {
    std::vector<Engine::MeshRenderer*> scenery;
    for (Engine::MeshRenderer* renderer : level.GetComponentsInChildren<Engine::MeshRenderer>()) {
        const Engine::Transform& at = renderer->transform();
        if (renderer->enabled() && !Under(at, &hero.transform()) && !Under(at, hero.Left.HookEnd.get()) &&
            !Under(at, hero.Right.HookEnd.get())) {
            scenery.push_back(renderer);
        }
    }
    return scenery;
}

// Whether the segment a-b crosses a triangle of the renderer's mesh. From inside a closed mesh only
// back faces are in the way, and those are culled, so an eye inside the mesh's box sees through it.
inline bool Crosses(Engine::MeshRenderer& renderer, const glm::vec3& a, const glm::vec3& b) {
    auto* filter = renderer.gameObject().GetComponent<Engine::MeshFilter>();
    if (filter == nullptr || !filter->sharedMesh() || filter->sharedMesh()->empty()) {
        return false;
    }
    const Engine::Mesh& mesh = *filter->sharedMesh();
    const glm::mat4 worldToLocal = glm::inverse(renderer.transform().localToWorldMatrix());
    const glm::vec3 from(worldToLocal * glm::vec4(a, 1.0f));
    const glm::vec3 to(worldToLocal * glm::vec4(b, 1.0f));
    const Engine::Bounds& box = mesh.bounds();
    if (glm::all(glm::greaterThanEqual(from, box.min)) && glm::all(glm::lessThanEqual(from, box.max))) {
        return false;
    }
    // The segment against the box first (slabs), then against the triangles.
    float enter = 0.0f;
    float leave = 1.0f;
    for (int axis = 0; axis < 3; ++axis) {
        const float d = to[axis] - from[axis];
        if (std::abs(d) < 1e-9f) {
            if (from[axis] < box.min[axis] || from[axis] > box.max[axis]) {
                return false;
            }
            continue;
        }
        float t0 = (box.min[axis] - from[axis]) / d;
        float t1 = (box.max[axis] - from[axis]) / d;
        if (t0 > t1) {
            std::swap(t0, t1);
        }
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) {
            return false;
        }
    }
    const std::vector<Engine::Vertex>& vertices = mesh.vertices();
    const std::vector<std::uint32_t>& indices = mesh.indices();
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        glm::vec2 barycentric;
        float t = 0.0f;
        if (glm::intersectRayTriangle(from, to - from, vertices[indices[i]].position,
                                      vertices[indices[i + 1]].position, vertices[indices[i + 2]].position,
                                      barycentric, t) &&
            t >= 0.0f && t <= 1.0f) {
            return true;
        }
    }
    return false;
}

// Whether scenery that still hides what is behind it lies on the line from the eye to the target.
inline bool HiddenBehindScenery(const std::vector<Engine::MeshRenderer*>& scenery, const glm::vec3& eye,
                                const glm::vec3& target) {
    for (Engine::MeshRenderer* renderer : scenery) {
        if (Hides(*renderer) && Crosses(*renderer, eye, target)) {
            return true;
        }
    }
    return false;
}

} // namespace AutoplayTest
