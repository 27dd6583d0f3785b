/*
 * Turns the points of a Rope into an open-ended tube and submits it for drawing. Rebuild places
 * one ring of vertices around each point, then joins neighbouring rings with triangles; Collect
 * runs it with the camera position on every call, because both the chain and the view may have
 * moved. Preload runs it without a camera, so no segment is skipped and the index storage is sized
 * for the full tube.
 */
#include "Engine/Render/Components/RopeMesh.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/ReserveGrowing.h"
#include "Engine/Render/RenderList.h"
#include "Engine/Render/RenderWorld.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace Engine {

namespace {

float DistanceToSegment(const glm::vec3& point, const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 ab = b - a;
    const float lengthSquared = glm::dot(ab, ab);
    // Clamping keeps the nearest point between the ends; a segment of zero length falls back to
    // the distance to a.
    const float t =
        lengthSquared > 0.0f ? std::clamp(glm::dot(point - a, ab) / lengthSquared, 0.0f, 1.0f) : 0.0f;
    return glm::distance(point, a + ab * t);
}

} // namespace

void RopeMesh::Preload() {
    Rebuild();
    RenderWorld::Of(scene()).ResolveTexture(drawnMaterial());
}

void RopeMesh::Rebuild(std::optional<glm::vec3> cameraPosition) {
    if (!rope_) {
        rope_ = gameObject().GetComponent<Rope>();
    }
    // A tube needs at least one segment. Clearing the mesh keeps Collect from drawing an earlier
    // shape.
    if (!rope_ || rope_->points().size() < 2) {
        mesh_.Clear();
        return;
    }
    const std::vector<glm::vec3>& points = rope_->points();
    const int sides = std::max(sides_, 3);
    mesh_.Refill([&](std::vector<Vertex>& vertices, std::vector<std::uint32_t>& indices) {
        // The rope's point count rarely changes: its whole tube fits the storage of the last one.
        ReserveGrowing(vertices, points.size() * static_cast<std::size_t>(sides + 1));
        ReserveGrowing(indices, (points.size() - 1) * static_cast<std::size_t>(sides) * 6);
        // A frame carried along the chain so that the tube does not twist between rings.
        glm::vec3 reference =
            std::abs(points.back().y - points.front().y) < 0.9f * glm::distance(points.back(), points.front())
                ? glm::vec3(0, 1, 0)
                : glm::vec3(1, 0, 0);
        for (std::size_t i = 0; i < points.size(); ++i) {
            // Inner points use the direction between their two neighbours, which smooths the bend;
            // the end points use their single segment. Coinciding neighbours give no direction, so
            // z is taken.
            glm::vec3 tangent = points[std::min(i + 1, points.size() - 1)] - points[i == 0 ? 0 : i - 1];
            tangent = glm::dot(tangent, tangent) > 1e-12f ? glm::normalize(tangent) : glm::vec3(0, 0, 1);
            glm::vec3 normal = reference - tangent * glm::dot(reference, tangent);
            // The carried reference can lie along the tangent and leave nothing to normalize. An
            // axis well away from the tangent then restarts the frame.
            if (glm::dot(normal, normal) < 1e-8f) {
                normal = std::abs(tangent.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
                normal -= tangent * glm::dot(normal, tangent);
            }
            normal = glm::normalize(normal);
            reference = normal;
            const glm::vec3 binormal = glm::cross(tangent, normal);
            float ringRadius = radius_;
            // With a taper of 2, a point 0.5 from the camera gets a quarter of the radius.
            if (cameraPosition && nearTaper_ > 0.0f) {
                ringRadius *= std::min(1.0f, glm::distance(*cameraPosition, points[i]) / nearTaper_);
            }
            // The first vertex of a ring is repeated at its end so that the texture coordinate can
            // reach 1 there: six sides take seven vertices.
            for (int side = 0; side <= sides; ++side) {
                const float angle =
                    glm::two_pi<float>() * static_cast<float>(side) / static_cast<float>(sides);
                const glm::vec3 out = normal * std::cos(angle) + binormal * std::sin(angle);
                vertices.push_back(Vertex{points[i] + out * ringRadius,
                                          out,
                                          {static_cast<float>(side) / static_cast<float>(sides),
                                           static_cast<float>(i) / static_cast<float>(points.size() - 1)},
                                          glm::vec4(1.0f)});
            }
        }
        const auto ring = static_cast<std::uint32_t>(sides + 1);
        for (std::uint32_t i = 0; i + 1 < static_cast<std::uint32_t>(points.size()); ++i) {
            // Only the triangles are left out. The rings stay in the vertex list, so the index
            // arithmetic below holds for later segments.
            if (cameraPosition &&
                DistanceToSegment(*cameraPosition, points[i], points[i + 1]) < cameraClearance_) {
                continue;
            }
            for (std::uint32_t side = 0; side < static_cast<std::uint32_t>(sides); ++side) {
                // With six sides a ring holds 7 vertices, so segment 2, side 3 gives a = 17, b =
                // 18, c = 24 and d = 25.
                const std::uint32_t a = i * ring + side;
                const std::uint32_t b = a + 1;
                const std::uint32_t c = a + ring;
                const std::uint32_t d = c + 1;
                // Outward: with out = n cos + b sin and b = t x n, (b - a) x (c - a) points along out.
                indices.insert(indices.end(), {a, b, c, b, d, c});
            }
        }
    });
}

void RopeMesh::Collect(const CameraView& camera, RenderWorld& world, RenderList& list) {
    Rebuild(camera.position);
    if (mesh_.empty()) {
        return;
    }
    Material& look = drawnMaterial();
    world.ResolveTexture(look);
    list.items.push_back(DrawItem{&mesh_, &look, glm::mat4(1.0f), castShadows(), receiveShadows()});
}

} // namespace Engine
