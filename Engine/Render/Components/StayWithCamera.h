#pragma once

#include "Engine/Core/Behaviour.h"

#include <glm/vec3.hpp>

namespace Engine {

// Keeps its object at the main camera's position plus a world-space `offset`, after every frame's
// updates (the camera's rig included): weather and other effects that surround the view wherever it
// goes. Only the position follows; the object keeps its own rotation.
class StayWithCamera : public Behaviour {
public:
    glm::vec3 offset() const { return offset_; }
    void SetOffset(glm::vec3 offset) { offset_ = offset; }

    template <class V>
    void Fields(V& v) {
        v("offset", offset_);
    }

    void Start() override;
    void LateUpdate() override;

private:
    glm::vec3 offset_{0.0f};
};

} // namespace Engine
