#pragma once

#include "Engine/Math/Ray.h"
#include "Engine/Render/Color.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine {

// A perspective view: where the camera stands, where it looks (its +z), and its lens. Screen
// positions are pixels of the output with the origin at the bottom-left and y up; pixel (i, j)
// covers [i, i + 1) x [j, j + 1), so the ray through (i + 0.5, j + 0.5) meets what is drawn there.
struct CameraView {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 60.0f; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float aspect = 1.0f; // width / height
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};

    glm::vec3 forward() const { return rotation * glm::vec3(0, 0, 1); }
    glm::vec3 up() const { return rotation * glm::vec3(0, 1, 0); }
    glm::vec3 right() const { return rotation * glm::vec3(1, 0, 0); }

    // World to GL eye space. The world is left-handed (x right, y up, z forward) and GL eye space
    // looks down -z, so the view mirrors z; a mesh's outward faces then appear clockwise.
    glm::mat4 viewMatrix() const;
    // GL clip space with depth in -1..1.
    glm::mat4 projectionMatrix() const;
    glm::mat4 viewProjectionMatrix() const { return projectionMatrix() * viewMatrix(); }

    // The ray from the near plane through a screen point of a `screenSize` output.
    Ray ScreenPointToRay(const glm::vec2& screenPoint, const glm::vec2& screenSize) const;
    // A world point as (screen x, screen y, distance in front of the camera along its forward).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world, const glm::vec2& screenSize) const;
};

} // namespace Engine
