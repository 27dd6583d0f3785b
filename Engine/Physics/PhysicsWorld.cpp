#include "Engine/Physics/PhysicsWorld.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Scene.h"
#include "Engine/Physics/BulletMath.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/ContactTracker.h"
#include "Engine/Physics/Joint.h"
#include "Engine/Physics/PairFilter.h"
#include "Engine/Physics/PhysicsBindings.h"
#include "Engine/Physics/PhysicsEventDispatch.h"
#include "Engine/Physics/PhysicsWorldBullet.h"
#include "Engine/Physics/Rigidbody.h"

namespace Engine {

PhysicsWorld::PhysicsWorld(Scene& scene)
    : scene_(scene), bullet_(std::make_unique<Bullet>(matrix_)),
      contacts_(std::make_unique<ContactTracker>()), delivery_(std::make_unique<PhysicsDeliveryScratch>()) {
    bullet_->world.setGravity(ToBullet(gravity_));
}

PhysicsWorld::~PhysicsWorld() {
    // Normally the scene's objects are gone before its services; let go of whatever is left.
    while (!joints_.empty()) {
        Unregister(*joints_.back());
    }
    while (!bodies_.empty()) {
        Unregister(*bodies_.back());
    }
    while (!colliders_.empty()) {
        Unregister(*colliders_.back());
    }
}

PhysicsWorld& PhysicsWorld::Of(Scene& scene) {
    if (auto* world = scene.FindService<PhysicsWorld>()) {
        return *world;
    }
    return scene.AddService(std::make_unique<PhysicsWorld>(scene));
}

btDiscreteDynamicsWorld& PhysicsWorld::bulletWorld() {
    return bullet_->world;
}

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    gravity_ = gravity;
    bullet_->world.setGravity(ToBullet(gravity));
    // Bullet only passes it on to awake bodies; sleeping ones need it too.
    for (Rigidbody* body : bodies_) {
        body->ApplySettings();
    }
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (matrix_.Ignored(a, b) == ignore) {
        return;
    }
    matrix_.SetIgnored(a, b, ignore);
    // Bullet filters pairs only when they form: let every object pair afresh.
    ReinsertAll();
}

Rigidbody* PhysicsWorld::FirstBodyOn(const GameObject& object) {
    for (const auto& component : object.components()) {
        auto* body = GameObject::As<Rigidbody>(component.get());
        if (body != nullptr && body->world_ != nullptr) {
            return body;
        }
    }
    return nullptr;
}

Rigidbody* PhysicsWorld::FindOwner(const Collider& collider) {
    for (const Transform* at = &collider.transform(); at != nullptr; at = at->parent()) {
        if (Rigidbody* body = FirstBodyOn(at->gameObject())) {
            return body;
        }
    }
    return nullptr;
}

Rigidbody* PhysicsWorld::OwnerOf(const Collider& collider) const {
    // A scene has one world, so an enabled body is one of this world's: objects without one need no
    // look at their components.
    if (bodyObjects_.empty()) {
        return nullptr;
    }
    for (const Transform* at = &collider.transform(); at != nullptr; at = at->parent()) {
        if (bodyObjects_.contains(&at->gameObject())) {
            if (Rigidbody* body = FirstBodyOn(at->gameObject())) {
                return body;
            }
        }
    }
    return nullptr;
}

// --- registration ---

void PhysicsWorld::Register(Collider& collider) {
    if (collider.world_ == this) {
        return;
    }
    collider.world_ = this;
    if (collider.id_ == 0) {
        collider.id_ = nextColliderId_++;
    }
    ColliderBinding& binding = collider.binding();
    binding.index = colliders_.size();
    binding.dirty = true;
    binding.shapeStays = false;
    binding.owner = nullptr;
    binding.partOfBody = false;
    colliders_.push_back(&collider);
    structureDirty_ = true;
}

void PhysicsWorld::Unregister(Collider& collider) {
    if (collider.world_ != this) {
        return;
    }
    contacts_->Forget(collider, pendingExits_);
    DetachCollider(collider);
    ColliderBinding& binding = collider.binding();
    binding.object.reset();
    binding.shape.reset();
    binding.owner = nullptr;
    std::erase(followers_, &collider);
    colliders_[binding.index] = colliders_.back();
    colliders_[binding.index]->binding().index = binding.index;
    colliders_.pop_back();
    collider.world_ = nullptr;
    structureDirty_ = true;
}

void PhysicsWorld::MarkDirty(Collider& collider) {
    collider.binding().dirty = true;
    collider.binding().shapeStays = false;
    structureDirty_ = true;
}

void PhysicsWorld::MarkRoleChanged(Collider& collider) {
    ColliderBinding& binding = collider.binding();
    if (!binding.dirty) {
        binding.dirty = true;
        binding.shapeStays = true;
    }
    structureDirty_ = true;
}

void PhysicsWorld::Register(Rigidbody& body) {
    if (body.world_ == this) {
        return;
    }
    body.world_ = this;
    RigidbodyBinding& binding = body.binding();
    binding.index = bodies_.size();
    binding.shapeDirty = true;
    binding.placed = false;
    // Room for one solid now: a body whose colliders turn solid in play (a statue's pieces breaking
    // loose) then lists it without allocating.
    binding.solids.reserve(1);
    bodies_.push_back(&body);
    ++bodyObjects_[&body.gameObject()];
    body.ApplySettings();
    ownershipChanged_ = true;
    structureDirty_ = true;
}

void PhysicsWorld::Unregister(Rigidbody& body) {
    if (body.world_ != this) {
        return;
    }
    DropConstraintsOf(body);
    DropBodyShape(body);
    // Its colliders turn static (or join a body further up) at the next sync.
    for (Collider* collider : colliders_) {
        ColliderBinding& binding = collider->binding();
        if (binding.owner == &body) {
            DetachCollider(*collider);
            binding.owner = nullptr;
            binding.dirty = true;
            std::erase(followers_, collider);
        }
    }
    RigidbodyBinding& binding = body.binding();
    binding.placed = false;
    binding.targetPosition.reset();
    binding.targetRotation.reset();
    bodies_[binding.index] = bodies_.back();
    bodies_[binding.index]->binding().index = binding.index;
    bodies_.pop_back();
    if (const auto held = bodyObjects_.find(&body.gameObject()); --held->second == 0) {
        bodyObjects_.erase(held);
    }
    body.world_ = nullptr;
    ownershipChanged_ = true;
    structureDirty_ = true;
}

void PhysicsWorld::RefreshBody(Rigidbody& body) {
    // Whether the pair filter lets it meet static colliders depends on the motion type.
    if (body.world_ == this) {
        ReinsertBody(body);
    }
}

void PhysicsWorld::Register(Joint& joint) {
    if (joint.world_ == this) {
        return;
    }
    joint.world_ = this;
    joints_.push_back(&joint);
    jointsDirty_ = true;
}

void PhysicsWorld::Unregister(Joint& joint) {
    if (joint.world_ != this) {
        return;
    }
    if (joint.constraint_ != nullptr) {
        bullet_->world.removeConstraint(joint.constraint_.get());
        joint.constraint_.reset();
    }
    std::erase(joints_, &joint);
    joint.world_ = nullptr;
}

void PhysicsWorld::MarkDirty(Joint& joint) {
    if (joint.constraint_ != nullptr) {
        bullet_->world.removeConstraint(joint.constraint_.get());
        joint.constraint_.reset();
    }
    jointsDirty_ = true;
}

// --- stepping ---

void PhysicsWorld::Simulate(float dt) {
    if (simulating_) {
        scene_.log().Warning(
            "PhysicsWorld::Simulate was called from a physics callback; the call is ignored.");
        return;
    }
    if (!(dt > 0.0f)) {
        return;
    }
    struct Guard {
        bool& flag;
        explicit Guard(bool& raised) : flag(raised) { flag = true; }
        ~Guard() { flag = false; }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;
    } guard(simulating_);
    queriedAtPlacement_.reset();
    Prepare(dt, true);
    bullet_->world.stepSimulation(dt, 0, dt);
    ++stepCount_;
    WriteBack();

    // The step's events start with the exits of colliders that left since the last step; the two
    // buffers trade places so that both keep their capacity from step to step.
    std::vector<PhysicsEvent>& events = stepEvents_;
    events.clear();
    events.swap(pendingExits_);
    contacts_->Collect(bullet_->dispatcher, events);
    CheckBrokenJoints();
    // Callbacks may add, remove or change colliders (their exits go to `pendingExits_`); none of that
    // touches `events`, and a callback cannot step the world again while they are delivered.
    DeliverPhysicsEvents(events, scene_.log(), *delivery_);
}

void PhysicsWorld::SyncTransforms() {
    // Everything a sync between steps brings over follows from placements, layers and the structure:
    // with none of them changed since the last one, the world still matches the scene.
    const std::uint64_t placement = scene_.placementVersion();
    if (queriedAtPlacement_ == placement && !structureDirty_ && !jointsDirty_) {
        return;
    }
    Prepare(0.0f, false);
    queriedAtPlacement_ = placement;
}

} // namespace Engine
