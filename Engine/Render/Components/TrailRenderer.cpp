#include "Engine/Render/Components/TrailRenderer.h"

#include "Engine/Core/ReserveGrowing.h"
#include "Engine/Core/Scene.h"
#include "Engine/Render/RenderList.h"
#include "Engine/Render/RenderWorld.h"

#include <algorithm>

namespace Engine {

namespace {
constexpr float kPlannedFrameRate = 60.0f;
}

TrailRenderer::TrailRenderer() {
    Material& look = sharedMaterial();
    look.SetUnlit(true);
    look.SetTransparent(true);
    SetCastShadows(false);
    SetReceiveShadows(false);
}

void TrailRenderer::OnEnable() {
    // A trail switched back on does not join up with where it was switched off.
    Clear();
    SurfaceRenderer::OnEnable();
}

void TrailRenderer::DropOldPoints(double now) {
    // Points are in time order: the old ones form a prefix, which leaves in one move; the storage
    // stays, so a trail that moves on at a steady pace allocates nothing.
    const auto firstKept = std::find_if(points_.begin(), points_.end(), [&](const Point& point) {
        return now - point.time <= static_cast<double>(time_);
    });
    points_.erase(points_.begin(), firstKept);
}

void TrailRenderer::LateUpdate() {
    const double now = scene().time().time();
    DropOldPoints(now);
    if (!emitting_) {
        return;
    }
    const glm::vec3 position = transform().position();
    if (points_.empty() || glm::distance(points_.back().position, position) >= minVertexDistance_) {
        if (points_.capacity() == 0) {
            // At most one point a frame lives `time` seconds: room for that at a 60 Hz display from
            // the start, instead of a doubling every few frames while the trail first stretches out.
            points_.reserve(static_cast<std::size_t>(std::max(time_, 0.0f) * kPlannedFrameRate) + 1);
        }
        points_.push_back(Point{position, now});
    }
}

void TrailRenderer::Collect(const CameraView& camera, RenderWorld& world, RenderList& list) {
    // The ribbon runs from the oldest point to the object's current position.
    std::vector<glm::vec3>& path = path_;
    std::vector<float>& ages = ages_;
    path.clear();
    ages.clear();
    // Everything below follows the stored points plus the head, so it grows when they do.
    const std::size_t most = points_.capacity() + 1;
    ReserveGrowing(path, most);
    ReserveGrowing(ages, most);
    const double now = scene().time().time();
    for (const Point& point : points_) {
        path.push_back(point.position);
        ages.push_back(static_cast<float>(now - point.time));
    }
    const glm::vec3 head = transform().position();
    if (emitting_ && (path.empty() || glm::distance(path.back(), head) > 1e-5f)) {
        path.push_back(head);
        ages.push_back(0.0f);
    }
    if (path.size() < 2) {
        return;
    }
    mesh_.Refill([&](std::vector<Vertex>& vertices, std::vector<std::uint32_t>& indices) {
        ReserveGrowing(vertices, 2 * most);
        ReserveGrowing(indices, 6 * most);
        const float lifetime = std::max(time_, 1e-4f);
        for (std::size_t i = 0; i < path.size(); ++i) {
            const glm::vec3 tangent = path[std::min(i + 1, path.size() - 1)] - path[i == 0 ? 0 : i - 1];
            glm::vec3 side = glm::cross(tangent, camera.position - path[i]);
            side = glm::dot(side, side) > 1e-12f ? glm::normalize(side) : camera.right();
            const float t = std::clamp(ages[i] / lifetime, 0.0f, 1.0f);
            const float halfWidth = 0.5f * (startWidth_ + (endWidth_ - startWidth_) * t);
            const Color color = startColor_ + (endColor_ - startColor_) * t;
            const glm::vec3 normal = glm::normalize(camera.position - path[i]);
            const float u = static_cast<float>(i) / static_cast<float>(path.size() - 1);
            vertices.push_back(Vertex{path[i] - side * halfWidth, normal, {u, 0.0f}, color});
            vertices.push_back(Vertex{path[i] + side * halfWidth, normal, {u, 1.0f}, color});
            if (i > 0) {
                const auto base = static_cast<std::uint32_t>(2 * (i - 1));
                indices.insert(indices.end(), {base, base + 2, base + 3, base, base + 3, base + 1});
            }
        }
    });
    Material& look = drawnMaterial();
    world.ResolveTexture(look);
    list.items.push_back(DrawItem{&mesh_, &look, glm::mat4(1.0f), castShadows(), receiveShadows()});
}

} // namespace Engine
