/*
 * Registers enabled cameras with their scene's RenderWorld, which picks the main one and holds the
 * output size. Screen conversions build a fresh CameraView from the transform and the lens fields
 * and leave the maths to it, so a moved camera or a resized output counts from the next call.
 */
#include "Engine/Render/Components/Camera.h"

#include "Engine/Core/Scene.h"
#include "Engine/Render/RenderWorld.h"

namespace Engine {

Camera* Camera::main(Scene& scene) {
    return RenderWorld::Of(scene).mainCamera();
}

void Camera::OnEnable() {
    RenderWorld::Of(scene()).AddCamera(*this);
}

void Camera::OnDisable() {
    RenderWorld::Of(scene()).RemoveCamera(*this);
}

glm::vec3 Camera::forward() const {
    return transform().forward();
}

std::int32_t Camera::pixelWidth() const {
    return RenderWorld::Of(scene()).outputSize().x;
}

std::int32_t Camera::pixelHeight() const {
    return RenderWorld::Of(scene()).outputSize().y;
}

float Camera::aspect() const {
    const glm::ivec2 size = RenderWorld::Of(scene()).outputSize();
    return static_cast<float>(size.x) / static_cast<float>(size.y);
}

CameraView Camera::view() const {
    return view(RenderWorld::Of(scene()).outputSize());
}

CameraView Camera::view(glm::ivec2 size) const {
    CameraView result;
    result.position = transform().position();
    result.rotation = transform().rotation();
    result.fieldOfView = fieldOfView_;
    result.nearClipPlane = nearClipPlane_;
    result.farClipPlane = farClipPlane_;
    // Each side counts as at least one pixel, so an empty 0 x 0 output gives an aspect of 1
    // instead of a division by zero; 1920 x 1080 gives about 1.78.
    result.aspect = static_cast<float>(std::max(size.x, 1)) / static_cast<float>(std::max(size.y, 1));
    result.backgroundColor = backgroundColor_;
    return result;
}

Ray Camera::ScreenPointToRay(const glm::vec2& screenPoint) const {
    // One size serves both the aspect and the pixel scale, so the two agree.
    const glm::ivec2 size = RenderWorld::Of(scene()).outputSize();
    return view(size).ScreenPointToRay(screenPoint, glm::vec2(size));
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::ivec2 size = RenderWorld::Of(scene()).outputSize();
    return view(size).WorldToScreenPoint(world, glm::vec2(size));
}

} // namespace Engine
