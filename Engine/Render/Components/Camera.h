#pragma once

#include "Engine/Core/Behaviour.h"
#include "Engine/Math/Ray.h"
#include "Engine/Render/CameraView.h"
#include "Engine/Render/Color.h"

#include <glm/glm.hpp>

namespace Engine {

class Scene;

// A perspective camera looking along its transform's forward (+z). The main camera is the first
// enabled camera tagged "MainCamera" or flagged `isMain`. Screen positions are pixels of the current
// output resolution (RenderWorld::outputSize) with the origin at the bottom-left and y up.
class Camera : public Behaviour {
public:
    static Camera* main(Scene& scene);

    float fieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
    float nearClipPlane() const { return nearClipPlane_; }
    void SetNearClipPlane(float distance) { nearClipPlane_ = distance; }
    float farClipPlane() const { return farClipPlane_; }
    void SetFarClipPlane(float distance) { farClipPlane_ = distance; }
    Color backgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(Color color) { backgroundColor_ = color; }
    bool isMain() const { return isMain_; }
    void SetIsMain(bool isMain) { isMain_ = isMain; }

    glm::vec3 forward() const;
    std::int32_t pixelWidth() const;
    std::int32_t pixelHeight() const;
    float aspect() const;

    // The camera's view for an output of `size` pixels (the current output when omitted).
    CameraView view() const;
    CameraView view(glm::ivec2 size) const;

    // The ray from the near plane through a screen point; it meets what is drawn at that pixel.
    Ray ScreenPointToRay(const glm::vec2& screenPoint) const;
    // A world point as (screen x, screen y, distance in front of the camera).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;

    template <class V>
    void Fields(V& v) {
        bool isEnabled = enabled();
        v("enabled", isEnabled);
        SetEnabled(isEnabled);
        v("fieldOfView", fieldOfView_);
        v("nearClipPlane", nearClipPlane_);
        v("farClipPlane", farClipPlane_);
        v("backgroundColor", backgroundColor_);
        v("isMain", isMain_);
    }

    void OnEnable() override;
    void OnDisable() override;

private:
    float fieldOfView_ = 60.0f;
    float nearClipPlane_ = 0.3f;
    float farClipPlane_ = 1000.0f;
    Color backgroundColor_{0.19f, 0.30f, 0.47f, 1.0f};
    bool isMain_ = false;
};

} // namespace Engine
