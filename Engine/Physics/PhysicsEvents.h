#pragma once

namespace Engine {

class Collider;
struct Collision;

// Contact callbacks. A behaviour that wants them also derives from this interface:
//
//   class Goal : public Engine::Behaviour, public Engine::PhysicsEvents {
//       void OnTriggerEnter(Engine::Collider& other) override;
//   };
//
// The world calls them inside PhysicsWorld::Simulate, after the step, on every enabled behaviour of
// an active object that holds one of the two colliders and of the object of that collider's body.
// Enter and exit compare the touching pairs of this step with those of the previous one; stay comes
// every step while a trigger overlaps. A collider that is disabled (or whose object is deactivated)
// while touching ends its pairs, and both sides hear the exit at the next step. A destroyed collider
// can no longer be handed to anyone, so its pairs end without a call. Callbacks may move, disable or
// destroy objects; destroys take effect at the end of the frame as usual.
class PhysicsEvents {
public:
    virtual ~PhysicsEvents() = default;

    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
    // A joint on this object broke under `breakForce`; the joint is destroyed at the end of the frame.
    virtual void OnJointBreak(float /*breakForce*/) {}
};

} // namespace Engine
