#pragma once

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Transform.h"
#include "Engine/Render/VerletRope.h"
#include "Engine/Storage/BoundedField.h"

namespace Engine {

// A rope hanging between two transforms, simulated as a small Verlet chain after all frame updates
// (so it sees where the ends were moved to this frame) in fixed sub-steps of game time. `length` is
// its rest length; ends further apart than that pull it straight. A RopeMesh on the same object
// draws it; while none does (absent or disabled), the chain is only kept straight between its ends,
// not simulated. Without a start point the rope starts at its own object.
class Rope : public Behaviour {
public:
    float length() const { return rope_.length(); }
    void SetLength(float length) {
        length_ = length;
        rope_.SetLength(length);
    }
    Transform* startPoint() const { return startPoint_.get(); }
    void SetStartPoint(Transform* point) { startPoint_ = point; }
    Transform* endPoint() const { return endPoint_.get(); }
    void SetEndPoint(Transform* point) { endPoint_ = point; }

    const std::vector<glm::vec3>& points() const { return rope_.points(); }
    const VerletRope& simulation() const { return rope_; }
    // Advances the chain by `deltaTime` seconds (LateUpdate does this with the frame's game time).
    void Simulate(float deltaTime);

    // More points than any rope needs to look smooth; the simulation's cost grows with them.
    static constexpr int kMaxSegments = 512;

    template <class V>
    void Fields(V& v) {
        v("startPoint", startPoint_);
        v("endPoint", endPoint_);
        v("length", length_);
        BoundedField(v, "segments", segments_, 1, kMaxSegments);
        v("iterations", iterations_);
        v("gravity", gravity_);
        rope_.SetLength(length_);
    }

    void Awake() override;
    void LateUpdate() override;

private:
    glm::vec3 StartPosition() const;
    glm::vec3 EndPosition() const;

    Ref<Transform> startPoint_;
    Ref<Transform> endPoint_;
    float length_ = 1.0f;
    int segments_ = 12;
    int iterations_ = 20;
    glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
    VerletRope rope_;
    float pending_ = 0.0f;
};

} // namespace Engine
