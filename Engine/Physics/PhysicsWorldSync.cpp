// Keeping Bullet's objects in step with the scene: building them from colliders and bodies, carrying
// hand-made transform changes over before a step and writing the bodies back after it.

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Scene.h"
#include "Engine/Physics/BulletMath.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/ContactTracker.h"
#include "Engine/Physics/Joint.h"
#include "Engine/Physics/PhysicsBindings.h"
#include "Engine/Physics/PhysicsEventDispatch.h"
#include "Engine/Physics/PhysicsWorld.h"
#include "Engine/Physics/PhysicsWorldBullet.h"
#include "Engine/Physics/Rigidbody.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace Engine {

namespace {

// The tolerance grows with the vectors: near the origin it is 1e-5, while for positions 99 units
// out it is 1e-5 · 100 = 1e-3, where float rounding is coarser too. Squares are compared to spare
// a root, and a NaN on either side counts as different.
bool SameVector(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 difference = a - b;
    const float tolerance = 1e-5f * (1.0f + std::max(glm::length(a), glm::length(b)));
    return glm::dot(difference, difference) <= tolerance * tolerance;
}

// A quaternion and its negation are the same rotation, hence the absolute value. The dot product
// of unit quaternions is the cosine of half the angle between them, so this limit lets through
// about 0.05 degrees.
bool SameRotation(const glm::quat& a, const glm::quat& b) {
    return std::abs(glm::dot(a, b)) >= 1.0f - 1e-7f;
}

bool SameTransform(const btTransform& a, const btTransform& b) {
    return SameVector(ToGlm(a.getOrigin()), ToGlm(b.getOrigin())) &&
           SameRotation(ToGlm(a.getRotation()), ToGlm(b.getRotation()));
}

// A root object has depth 0, its child 1. SortBodies uses this to put parents ahead of their
// children.
int DepthOf(const Transform& transform) {
    int depth = 0;
    for (const Transform* at = transform.parent(); at != nullptr; at = at->parent()) {
        ++depth;
    }
    return depth;
}

// Scale is left out on purpose: it goes into the shape itself through CreateShape, so a change of
// scale means a new shape and not a new placement.
btTransform PlacementOf(const Transform& transform) {
    return ToBullet(transform.position(), transform.rotation());
}

// Where a collider's shape sits in the world: its object's placement moved to the shape's centre.
btTransform ShapePlacementOf(const Collider& collider, const glm::vec3& scaledCenter) {
    // The centre comes in already scaled and is turned with the object: a centre of (0, 1, 0) on
    // an object rolled 90 degrees about z ends up at (-1, 0, 0) from its position.
    const Transform& transform = collider.transform();
    const glm::quat rotation = transform.rotation();
    return ToBullet(transform.position() + rotation * scaledCenter, rotation);
}

// Bullet's damping scales velocity by (1 - d)^dt each step; this d gives 1 / (1 + drag·dt).
float BulletDamping(float drag, float dt) {
    // Written as a negation so that a NaN drag gives no damping, just as zero or negative drag
    // does.
    if (!(drag > 0.0f)) {
        return 0.0f;
    }
    // With drag 1 and dt 0.02 this is 1 - 1.02^-50, about 0.63; Bullet then scales by 0.37^0.02,
    // about 0.98, which is 1 / 1.02. The result depends on dt, so SyncPlacements sets it again
    // when the step length changes.
    return std::clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
}

} // namespace

// A root's local values are its world values and are read directly, without the walk up the
// parents.
ObservedPose ObservedPose::Of(const Transform& transform) {
    if (transform.parent() == nullptr) {
        return {transform.localPosition(), transform.localRotation(), transform.localScale()};
    }
    return {transform.position(), transform.rotation(), transform.lossyScale()};
}

// Compares position and rotation but not scale, which DetectChanges checks on its own against the
// scale the shape was built with.
bool ObservedPose::SamePlacement(const ObservedPose& other) const {
    return SameVector(position, other.position) && SameRotation(rotation, other.rotation);
}

// The order matters: the check for changes can mark colliders for a rebuild, the rebuild asks for
// joints to be looked at again, joints need bodies that are in the world, and the placements go
// last so that they cover the new followers and constraints. Without stepping, poses are carried
// over but nothing is set up for a step, and dt goes unused.
void PhysicsWorld::Prepare(float dt, bool stepping) {
    DetectChanges();
    if (structureDirty_) {
        RebuildStructure();
    }
    if (jointsDirty_) {
        BuildJoints();
    }
    SyncPlacements(dt, stepping);
}

// Changes the world cannot be told about: scale, layers, colliders moved inside their body.
void PhysicsWorld::DetectChanges() {
    for (Collider* collider : colliders_) {
        ColliderBinding& binding = collider->binding();
        if (binding.dirty) {
            continue;
        }
        const Transform& transform = collider->transform();
        const int layer = collider->gameObject().layer();
        if (binding.owner == nullptr) {
            if (binding.checkedPlacement == transform.placementVersion() && binding.link.layer == layer) {
                continue; // level geometry: nothing moved since the last check
            }
            const ObservedPose now = ObservedPose::Of(transform);
            // A new scale needs a new shape, so the collider is left to RebuildStructure. Leaving
            // here skips the placement version below, which therefore stays unrecorded.
            if (!SameVector(now.scale, binding.shapeScale)) {
                MarkDirty(*collider);
                continue;
            }
            // The shape still fits, so the object is moved in place. Its box must be refreshed by
            // hand, because the world is told not to update the boxes of resting objects.
            if (!now.SamePlacement(binding.observed) && binding.objectInWorld) {
                binding.observed = now;
                binding.object->setWorldTransform(
                    ShapePlacementOf(*collider, collider->ScaledCenter(now.scale)));
                bullet_->world.updateSingleAabb(binding.object.get());
            }
            // Taking the object out and putting it back makes Bullet look for its pairs afresh.
            // The link gets the new layer first, so it is current by the time the object is added
            // again.
            if (binding.link.layer != layer) {
                binding.link.layer = layer;
                ReinsertObject(*collider);
            }
            binding.checkedPlacement = transform.placementVersion();
            continue;
        }
        if (!SameVector(transform.lossyScale(), binding.shapeScale)) {
            MarkDirty(*collider);
            continue;
        }
        const Rigidbody& owner = *binding.owner;
        // A collider on the body's own object moves with it, so its offset is compared just for
        // colliders on other objects.
        if (&owner.gameObject() != &collider->gameObject()) {
            // Both placements come from the scene, not from Bullet, so moving body and collider
            // together changes nothing: a body at x = 10 with a collider at 12 has offset 2, and
            // so it has at 15 and 17. A different offset means that the collider moved inside its
            // body, and the body's shape must be put together again.
            const btTransform offset =
                PlacementOf(owner.transform()).inverse() *
                ShapePlacementOf(*collider, collider->ScaledCenter(binding.shapeScale));
            if (!SameTransform(offset, binding.offset)) {
                MarkDirty(*collider);
                continue;
            }
        }
        if (binding.objectInWorld && binding.link.layer != layer) {
            binding.link.layer = layer;
            ReinsertObject(*collider);
        }
    }
    for (Rigidbody* body : bodies_) {
        RigidbodyBinding& binding = body->binding();
        const int layer = body->gameObject().layer();
        if (binding.link.layer != layer) {
            binding.link.layer = layer;
            if (binding.inWorld) {
                ReinsertBody(*body);
            }
        }
    }
}

// Works in passes: first each changed collider is detached, given an owner and a shape, and either
// left to its body or given its own object; then the touched bodies are rebuilt, once each however
// many of their colliders changed; last come the triggers that ride on bodies.
void PhysicsWorld::RebuildStructure() {
    // Both flags are cleared before the work, so a request raised during it, as DetachCollider can
    // do, stays set for the next Prepare.
    structureDirty_ = false;
    const bool resolveAll = ownershipChanged_;
    ownershipChanged_ = false;

    for (Collider* collider : colliders_) {
        ColliderBinding& binding = collider->binding();
        // The search for an owner is skipped for a clean collider unless ownership changed
        // somewhere.
        Rigidbody* owner = resolveAll || binding.dirty ? OwnerOf(*collider) : binding.owner;
        if (!binding.dirty && owner == binding.owner) {
            continue;
        }
        // This has to come before the new owner is stored: DetachCollider takes apart the body
        // that the collider belonged to until now.
        DetachCollider(*collider);
        binding.owner = owner;
        const bool movable = owner != nullptr;
        const glm::vec3 scale = collider->transform().lossyScale();
        // The old shape is kept when it still fits. Gaining or losing a body calls for a new one
        // even at the same scale, since CreateShape is told whether the shape has to move.
        if ((binding.dirty && !binding.shapeStays) || binding.shape == nullptr ||
            binding.shapeMovable != movable || !SameVector(scale, binding.shapeScale)) {
            binding.object.reset(); // it may still point at the old shape
            binding.shape = collider->CreateShape(scale, movable);
            binding.shapeScale = scale;
            binding.shapeMovable = movable;
        }
        binding.dirty = false;
        binding.shapeStays = false;
        // Its contact receivers are found now, as it joins, not at its first contact in play.
        binding.receivers.Of(collider->gameObject());
        // A solid collider with a body becomes part of that body's shape and has no object in the
        // world. Triggers, and colliders without a body, get an object of their own.
        if (owner != nullptr && !collider->isTrigger()) {
            binding.partOfBody = true;
            owner->binding().shapeDirty = true;
        } else {
            BuildOwnObject(*collider);
        }
    }

    // Runs once all colliders have their owners and shapes, because a touched body needs its
    // complete list, including the parts that did not change.
    CollectSolids();
    for (Rigidbody* body : bodies_) {
        if (body->binding().shapeDirty) {
            RebuildBody(*body);
            body->binding().receivers.Of(body->gameObject());
        }
    }
    // Triggers placed from a body's pose follow it once it is in place.
    followers_.clear();
    for (Collider* collider : colliders_) {
        ColliderBinding& binding = collider->binding();
        if (binding.owner != nullptr && binding.objectInWorld) {
            followers_.push_back(collider);
            binding.object->setWorldTransform(binding.owner->binding().body->getWorldTransform() *
                                              binding.offset);
            bullet_->world.updateSingleAabb(binding.object.get());
        }
    }
    SortBodies();
    jointsDirty_ = true;
}

// Refills the lists of the bodies about to be rebuilt and leaves the others alone. Clearing first
// avoids duplicates: a body with parts A and B that gains C still lists A and B at this point.
void PhysicsWorld::CollectSolids() {
    bool any = false;
    for (Rigidbody* body : bodies_) {
        RigidbodyBinding& binding = body->binding();
        if (binding.shapeDirty) {
            binding.solids.clear();
            any = true;
        }
    }
    if (!any) {
        return;
    }
    for (Collider* collider : colliders_) {
        const ColliderBinding& binding = collider->binding();
        // partOfBody is set together with a non-null owner, so the owner can be used without a
        // test. Empty shapes are left out, and a body with nothing else counts as having no
        // solids.
        if (binding.partOfBody && binding.owner->binding().shapeDirty &&
            binding.shape->getShapeType() != EMPTY_SHAPE_PROXYTYPE) {
            binding.owner->binding().solids.push_back(collider);
        }
    }
}

// Parents must come before children for WriteBack: placing a parent carries its children along, so
// a child's own pose has to be written after it.
void PhysicsWorld::SortBodies() {
    // By depth, keeping the list's order among equals; the position breaks ties so that an in-place
    // sort does it (a stable sort would take a buffer at every rebuild).
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        bodies_[i]->binding().depth = DepthOf(bodies_[i]->transform());
        bodies_[i]->binding().index = i;
    }
    std::sort(bodies_.begin(), bodies_.end(), [](const Rigidbody* a, const Rigidbody* b) {
        const RigidbodyBinding& x = a->binding();
        const RigidbodyBinding& y = b->binding();
        return x.depth != y.depth ? x.depth < y.depth : x.index < y.index;
    });
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        bodies_[i]->binding().index = i;
    }
}

// Used for static colliders and for triggers, with or without a body. The Bullet object holds
// plain pointers to the shape and the link in the binding, so both must outlive its stay in the
// world.
void PhysicsWorld::BuildOwnObject(Collider& collider) {
    ColliderBinding& binding = collider.binding();
    Rigidbody* owner = binding.owner;
    if (binding.object == nullptr) {
        binding.object = std::make_unique<btCollisionObject>();
    }
    btCollisionObject& object = *binding.object;
    object.setCollisionShape(binding.shape.get());
    binding.link.kind =
        collider.isTrigger() ? PhysicsObjectLink::Kind::Trigger : PhysicsObjectLink::Kind::StaticCollider;
    binding.link.collider = &collider;
    binding.link.body = owner;
    binding.link.layer = collider.gameObject().layer();
    // An object with an empty shape is marked as not solid, and ray queries skip it.
    binding.link.solid = binding.shape->getShapeType() != EMPTY_SHAPE_PROXYTYPE;
    object.setUserPointer(&binding.link);

    // A trigger reports contacts without pushing back. With an owner the object is kinematic
    // because it is moved along with the body; without one it is static.
    int flags = collider.isTrigger() ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    flags |= owner != nullptr ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    object.setCollisionFlags(flags);
    object.setFriction(collider.material().dynamicFriction);
    object.setRestitution(collider.material().bounciness);

    const glm::vec3 center = collider.ScaledCenter(binding.shapeScale);
    // The offset is measured in the scene, but the object is placed from Bullet's pose once the
    // body has one, which is also how followers are placed later on.
    if (owner != nullptr) {
        binding.offset = PlacementOf(owner->transform()).inverse() * ShapePlacementOf(collider, center);
        const RigidbodyBinding& body = owner->binding();
        const btTransform ownerPlacement =
            body.placed ? body.body->getWorldTransform() : PlacementOf(owner->transform());
        object.setWorldTransform(ownerPlacement * binding.offset);
    } else {
        binding.observed = ObservedPose::Of(collider.transform());
        binding.checkedPlacement = 0;
        object.setWorldTransform(ShapePlacementOf(collider, center));
    }
    // Group and mask let everything through: which pairs may meet is left to the filter callback
    // installed on the pair cache.
    bullet_->world.addCollisionObject(&object, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    // Static things rest; a trigger riding on a body is moved every step and must stay awake.
    object.forceActivationState(owner != nullptr ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    binding.objectInWorld = true;
}

// Takes the collider out of the world, whether it has its own object or is part of a body. The
// object is kept for BuildOwnObject to use again, and the owner is left as it was for the caller
// to replace.
void PhysicsWorld::DetachCollider(Collider& collider) {
    ColliderBinding& binding = collider.binding();
    if (binding.objectInWorld) {
        bullet_->world.removeCollisionObject(binding.object.get());
        binding.objectInWorld = false;
    }
    if (binding.partOfBody && binding.owner != nullptr) {
        // The body's shape refers to this collider's shape: take it apart before the shape changes.
        DropBodyShape(*binding.owner);
        structureDirty_ = true;
    }
    binding.partOfBody = false;
}

// Leaves the body out of the world with an empty shape until RebuildBody runs. The remaining
// colliders keep their partOfBody mark, and the dirty flag lets CollectSolids gather them again.
void PhysicsWorld::DropBodyShape(Rigidbody& body) {
    RigidbodyBinding& binding = body.binding();
    if (binding.inWorld) {
        bullet_->world.removeRigidBody(binding.body.get());
        binding.inWorld = false;
    }
    // The body is switched to the empty shape before the compound is freed, so it does not point
    // at a destroyed shape.
    binding.body->setCollisionShape(binding.emptyShape.get());
    binding.compound.reset();
    binding.solids.clear();
    binding.link.collider = nullptr;
    binding.link.solid = false;
    binding.shapeDirty = true;
}

void PhysicsWorld::RebuildBody(Rigidbody& body) {
    RigidbodyBinding& binding = body.binding();
    if (binding.inWorld) {
        bullet_->world.removeRigidBody(binding.body.get());
        binding.inWorld = false;
    }
    const btTransform bodyPlacement = PlacementOf(body.transform());
    // There are three cases: no solids keep the empty shape, one solid centred on the body's own
    // object is used directly, and anything else becomes a compound. A lone box with centre (0,
    // 0.5, 0) therefore takes the compound path, as its shape must sit off the body's origin.
    btCollisionShape* shape = binding.emptyShape.get();
    std::unique_ptr<btCompoundShape> compound;
    binding.link.collider = nullptr;
    if (binding.solids.size() == 1 && &binding.solids.front()->gameObject() == &body.gameObject() &&
        binding.solids.front()->ScaledCenter(binding.solids.front()->binding().shapeScale) ==
            glm::vec3(0.0f)) {
        // One collider right at the body's origin: Bullet collides with its shape directly.
        Collider& only = *binding.solids.front();
        only.binding().offset.setIdentity();
        shape = only.binding().shape.get();
        binding.link.collider = &only;
    } else if (!binding.solids.empty()) {
        compound = std::make_unique<btCompoundShape>(true, static_cast<int>(binding.solids.size()));
        // Children are added in the order of the solids list, so child i is solids[i]. Ray queries
        // turn a child index into a collider that way, so neither order may change alone.
        for (Collider* collider : binding.solids) {
            ColliderBinding& part = collider->binding();
            part.offset = bodyPlacement.inverse() *
                          ShapePlacementOf(*collider, collider->ScaledCenter(part.shapeScale));
            compound->addChildShape(part.offset, part.shape.get());
        }
        shape = compound.get();
    }
    // The new shape is set before the next line releases the old compound, which the body may have
    // been using until now.
    binding.body->setCollisionShape(shape);
    binding.compound = std::move(compound);
    binding.link.kind = PhysicsObjectLink::Kind::Body;
    binding.link.body = &body;
    binding.link.parts = &binding.solids;
    binding.link.layer = body.gameObject().layer();
    binding.link.solid = !binding.solids.empty();
    binding.body->setUserPointer(&binding.link);
    // A body has one friction and one bounciness, taken from its first solid, whatever materials
    // the others have.
    if (!binding.solids.empty()) {
        const PhysicsMaterial& material = binding.solids.front()->material();
        binding.body->setFriction(material.dynamicFriction);
        binding.body->setRestitution(material.bounciness);
    }
    // The scene's pose is used just the first time. Later rebuilds keep Bullet's pose, and a move
    // by hand in the meantime is found by SyncPlacements, which compares with the written pose.
    if (!binding.placed) {
        binding.body->setWorldTransform(bodyPlacement);
        binding.body->setInterpolationWorldTransform(bodyPlacement);
        binding.written = ObservedPose::Of(body.transform());
        binding.placed = true;
    }
    body.ApplySettings();
    bullet_->world.addRigidBody(binding.body.get(), btBroadphaseProxy::AllFilter,
                                btBroadphaseProxy::AllFilter);
    body.ApplySettings(); // adding a body resets its gravity and may put it to sleep
    binding.inWorld = true;
    binding.shapeDirty = false;
}

// Puts the object through the broadphase again so that its pairs are found anew. For a collider
// that is part of a body this does nothing, as it has no object in the world.
void PhysicsWorld::ReinsertObject(Collider& collider) {
    ColliderBinding& binding = collider.binding();
    if (!binding.objectInWorld) {
        return;
    }
    btCollisionObject* object = binding.object.get();
    const int state = object->getActivationState();
    bullet_->world.removeCollisionObject(object);
    bullet_->world.addCollisionObject(object, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    object->forceActivationState(state);
}

void PhysicsWorld::ReinsertBody(Rigidbody& body) {
    RigidbodyBinding& binding = body.binding();
    if (!binding.inWorld) {
        return;
    }
    bullet_->world.removeRigidBody(binding.body.get());
    bullet_->world.addRigidBody(binding.body.get(), btBroadphaseProxy::AllFilter,
                                btBroadphaseProxy::AllFilter);
    // Needed after adding here as well, since that resets the body's gravity.
    body.ApplySettings();
}

// Has every pair decided again, for changes that affect which objects may meet.
void PhysicsWorld::ReinsertAll() {
    for (Collider* collider : colliders_) {
        ReinsertObject(*collider);
    }
    for (Rigidbody* body : bodies_) {
        ReinsertBody(*body);
    }
}

// A joint may hold the body at either end, so both are compared. The constraint leaves the world
// before it is freed, as the world keeps a plain pointer to it. The joint itself stays, and
// BuildJoints makes it a new constraint when both bodies are ready.
void PhysicsWorld::DropConstraintsOf(Rigidbody& body) {
    const btRigidBody* bulletBody = body.binding().body.get();
    for (Joint* joint : joints_) {
        btTypedConstraint* constraint = joint->constraint_.get();
        if (constraint != nullptr &&
            (&constraint->getRigidBodyA() == bulletBody || &constraint->getRigidBodyB() == bulletBody)) {
            bullet_->world.removeConstraint(constraint);
            joint->constraint_.reset();
            jointsDirty_ = true;
        }
    }
}

void PhysicsWorld::BuildJoints() {
    jointsDirty_ = false;
    for (Joint* joint : joints_) {
        // Joints that already have a constraint are left alone, so running this again just fills
        // the gaps. A broken joint is not built again.
        if (joint->constraint_ != nullptr || joint->broken_) {
            continue;
        }
        Rigidbody* own = joint->gameObject().GetComponent<Rigidbody>();
        Rigidbody* other = joint->connectedBody();
        const auto ready = [this](const Rigidbody* body) {
            return body != nullptr && body->world_ == this && body->binding().inWorld;
        };
        // No connected body is a valid case: the joint then ties its own body to the world.
        if (!ready(own) || (other != nullptr && !ready(other))) {
            jointsDirty_ = true; // try again once the bodies are there
            continue;
        }
        const Transform& transform = joint->transform();
        // Builds a right-handed frame around the joint's axis. The secondary axis loses its part
        // along the main one; if nothing is left, a world axis that is not close to parallel steps
        // in. For axis (0, 1, 0) and secondary (0, 2, 0) the remainder is zero, so z is taken and
        // the third axis is x.
        glm::vec3 axis = transform.TransformDirection(joint->axis());
        axis = glm::length(axis) > 1e-6f ? glm::normalize(axis) : glm::vec3(1.0f, 0.0f, 0.0f);
        glm::vec3 secondary = transform.TransformDirection(joint->SecondaryAxis());
        secondary -= axis * glm::dot(secondary, axis);
        if (glm::length(secondary) < 1e-6f) {
            secondary = std::abs(axis.y) < 0.9f ? glm::vec3(0.0f, 1.0f, 0.0f) : glm::vec3(0.0f, 0.0f, 1.0f);
            secondary -= axis * glm::dot(secondary, axis);
        }
        secondary = glm::normalize(secondary);
        const glm::vec3 third = glm::cross(axis, secondary);
        // Bullet takes the matrix row by row, so the three axes end up as its columns and the
        // frame's x is the joint's axis.
        const btMatrix3x3 basis(axis.x, secondary.x, third.x, axis.y, secondary.y, third.y, axis.z,
                                secondary.z, third.z);
        const btTransform frame(basis, ToBullet(transform.TransformPoint(joint->anchor())));

        btRigidBody& ownBody = *own->binding().body;
        const btTransform frameInOwn = ownBody.getWorldTransform().inverse() * frame;
        // By default both ends share the same world frame, so the joint starts out satisfied. A
        // connected anchor set by hand replaces just the origin; it is local to the connected
        // body, or in world space when there is none.
        btTransform frameInOther = frame;
        if (!joint->autoConfigureConnectedAnchor()) {
            const glm::vec3 connected = other != nullptr
                                            ? other->transform().TransformPoint(joint->connectedAnchor())
                                            : joint->connectedAnchor();
            frameInOther.setOrigin(ToBullet(connected));
        }
        // Bullet's shared fixed body stands in for the world. It sits at the origin, so the world
        // frame needs no conversion for it.
        btRigidBody& otherBody =
            other != nullptr ? *other->binding().body : btTypedConstraint::getFixedBody();
        if (other != nullptr) {
            frameInOther = otherBody.getWorldTransform().inverse() * frameInOther;
        }
        joint->constraint_ = joint->CreateConstraint(ownBody, otherBody, frameInOwn, frameInOther);
        // Bullet's flag turns collisions between the linked bodies off, hence the negation.
        bullet_->world.addConstraint(joint->constraint_.get(), !joint->enableCollision());
        ownBody.activate(true);
    }
}

void PhysicsWorld::SyncPlacements(float dt, bool stepping) {
    for (Rigidbody* body : bodies_) {
        RigidbodyBinding& binding = body->binding();
        if (!binding.inWorld) {
            continue;
        }
        btRigidBody& bulletBody = *binding.body;
        // The written pose is what WriteBack last put into the scene, so any difference from it is
        // a change made outside the simulation.
        const ObservedPose now = ObservedPose::Of(body->transform());
        if (!now.SamePlacement(binding.written)) {
            // Moved by hand since the last step: the body jumps there, keeping its velocity.
            const btTransform placement = ToBullet(now.position, now.rotation);
            bulletBody.setWorldTransform(placement);
            // Bullet measures kinematic velocity from the interpolation transform. Moving it along
            // makes this a jump, not a very fast motion.
            bulletBody.setInterpolationWorldTransform(placement);
            bulletBody.activate(true);
            bullet_->world.updateSingleAabb(&bulletBody);
            binding.written = now;
        }
        // Outside a step the pending targets are kept for the next one.
        if (!stepping) {
            continue;
        }
        const bool kinematic = body->isKinematic();
        binding.writeBack = false;
        if (binding.targetPosition || binding.targetRotation) {
            // Starts from the present pose, so a target for just the position keeps the rotation
            // and the other way round.
            btTransform target = bulletBody.getWorldTransform();
            if (binding.targetPosition) {
                target.setOrigin(ToBullet(*binding.targetPosition));
            }
            if (binding.targetRotation) {
                target.setRotation(ToBullet(*binding.targetRotation));
            }
            if (kinematic) {
                // Bullet derives the kinematic velocity from the last placement to this one.
                binding.velocityBeforeStep =
                    ToGlm(target.getOrigin() - bulletBody.getWorldTransform().getOrigin()) / dt;
                bulletBody.setWorldTransform(target);
            } else {
                bulletBody.setWorldTransform(target);
                bulletBody.setInterpolationWorldTransform(target);
                bulletBody.activate(true);
            }
            binding.targetPosition.reset();
            binding.targetRotation.reset();
            binding.writeBack = true;
        } else if (kinematic) {
            binding.velocityBeforeStep = glm::vec3(0.0f);
        }
        if (!kinematic) {
            if (binding.dampingStep != dt) {
                bulletBody.setDamping(BulletDamping(body->drag(), dt),
                                      BulletDamping(body->angularDrag(), dt));
                binding.dampingStep = dt;
            }
            // Read now because the step's contacts will change it.
            binding.velocityBeforeStep = ToGlm(bulletBody.getLinearVelocity());
            // A sleeping body is not written back unless a target moved it, which spares its
            // transform a needless update.
            binding.writeBack = binding.writeBack || bulletBody.isActive();
        }
    }
    // Follows the loop over the bodies so that the triggers take up poses that are already
    // current. A step refreshes their boxes itself, since they are kept awake; otherwise it is
    // done here.
    for (Collider* collider : followers_) {
        ColliderBinding& binding = collider->binding();
        binding.object->setWorldTransform(binding.owner->binding().body->getWorldTransform() *
                                          binding.offset);
        if (!stepping) {
            bullet_->world.updateSingleAabb(binding.object.get());
        }
    }
    if (stepping) {
        for (Joint* joint : joints_) {
            // Bullet breaks joints by impulse, so the force is multiplied by the step: 500 at dt
            // 0.02 becomes a threshold of 10. An infinite force leaves Bullet's own threshold in
            // place.
            if (joint->constraint_ != nullptr && std::isfinite(joint->breakForce())) {
                joint->constraint_->setBreakingImpulseThreshold(joint->breakForce() * dt);
            }
        }
    }
}

void PhysicsWorld::WriteBack() {
    for (Rigidbody* body : bodies_) {
        RigidbodyBinding& binding = body->binding();
        if (!binding.inWorld || !binding.writeBack) {
            continue;
        }
        const btTransform& placement = binding.body->getWorldTransform();
        Transform& transform = body->transform();
        transform.SetPositionAndRotation(ToGlm(placement.getOrigin()), ToGlm(placement.getRotation()));
        // Read back from the transform instead of copied from Bullet: rounding on the way through
        // the parents would otherwise look like a move by hand at the next sync.
        binding.written = ObservedPose::Of(transform);
    }
}

void PhysicsWorld::CheckBrokenJoints() {
    std::vector<Ref<Joint>> broken;
    for (Joint* joint : joints_) {
        btTypedConstraint* constraint = joint->constraint_.get();
        // Bullet disables a constraint whose impulse passed its threshold, and that is how a break
        // is noticed here.
        if (constraint != nullptr && !constraint->isEnabled()) {
            bullet_->world.removeConstraint(constraint);
            joint->constraint_.reset();
            // Keeps BuildJoints from making the joint anew while it waits to be destroyed.
            joint->broken_ = true;
            broken.emplace_back(joint);
        }
    }
    // The callbacks may change the joint list; it is no longer walked here.
    for (const Ref<Joint>& joint : broken) {
        if (joint) {
            DeliverJointBreak(joint->gameObject(), joint->breakForce(), scene_.log());
        }
        // Tested a second time because the callback may have destroyed the joint.
        if (joint) {
            scene_.Destroy(*joint);
        }
    }
}

} // namespace Engine
