#include "Engine/Render/CameraView.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace Engine {

glm::mat4 CameraView::viewMatrix() const {
    const glm::mat4 cameraToWorld = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation);
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(cameraToWorld);
}

glm::mat4 CameraView::projectionMatrix() const {
    const float nearPlane = std::max(nearClipPlane, 1e-4f);
    const float farPlane = std::max(farClipPlane, nearPlane * 1.001f);
    return glm::perspective(glm::radians(std::clamp(fieldOfView, 0.01f, 179.0f)), std::max(aspect, 1e-4f),
                            nearPlane, farPlane);
}

Ray CameraView::ScreenPointToRay(const glm::vec2& screenPoint, const glm::vec2& screenSize) const {
    // Straight from the lens rather than through an inverted matrix, which loses precision with a
    // far clip plane a thousand units away.
    const glm::vec2 ndc = screenPoint / glm::max(screenSize, glm::vec2(1.0f)) * 2.0f - 1.0f;
    const float halfHeight = std::tan(glm::radians(std::clamp(fieldOfView, 0.01f, 179.0f)) * 0.5f);
    const glm::vec3 direction = glm::normalize(
        forward() + right() * (ndc.x * halfHeight * std::max(aspect, 1e-4f)) + up() * (ndc.y * halfHeight));
    const float nearPlane = std::max(nearClipPlane, 1e-4f);
    return Ray{position + direction * (nearPlane / glm::dot(direction, forward())), direction};
}

glm::vec3 CameraView::WorldToScreenPoint(const glm::vec3& world, const glm::vec2& screenSize) const {
    const glm::vec4 clip = viewProjectionMatrix() * glm::vec4(world, 1.0f);
    const float depth = glm::dot(world - position, forward());
    // Points behind the camera project mirrored, as with any pinhole; depth tells them apart.
    const glm::vec2 ndc = std::abs(clip.w) > 1e-12f ? glm::vec2(clip) / clip.w : glm::vec2(0.0f);
    return glm::vec3((ndc + 1.0f) * 0.5f * screenSize, depth);
}

} // namespace Engine
