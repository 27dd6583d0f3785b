/*
 * Mirrors one component's settings and placement in a Bullet rigid body. Setters store a value in
 * a field and then push it to Bullet, or reset dampingStep in the case of drag; ApplySettings
 * pushes the whole set again. The Bullet body exists from construction, so it can be configured
 * before OnEnable registers it with the scene's PhysicsWorld, and a null world_ means it belongs
 * to none. Placement is read from Bullet once the binding is placed and from the transform before
 * that. Forces skip kinematic bodies and wake dynamic ones.
 */
#include "Engine/Physics/Rigidbody.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Scene.h"
#include "Engine/Physics/BulletMath.h"
#include "Engine/Physics/PhysicsBindings.h"
#include "Engine/Physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace Engine {

namespace {
// Floor for a dynamic body's mass. Bullet treats mass 0 as static, so a mass of 0 or less would
// otherwise stop the body from moving.
constexpr float kMinimumMass = 1e-7f;

// Builds the per-axis factors by which Bullet scales motion: 0 for a frozen axis, 1 for a free
// one. Freezing only y gives (1, 0, 1).
btVector3 FreeAxes(RigidbodyConstraints constraints, RigidbodyConstraints x, RigidbodyConstraints y,
                   RigidbodyConstraints z) {
    return {HasConstraint(constraints, x) ? 0.0f : 1.0f, HasConstraint(constraints, y) ? 0.0f : 1.0f,
            HasConstraint(constraints, z) ? 0.0f : 1.0f};
}
} // namespace

Rigidbody::Rigidbody() : binding_(std::make_unique<RigidbodyBinding>()) {
    RigidbodyBinding& binding = *binding_;
    binding.emptyShape = std::make_unique<btEmptyShape>();
    // Bullet keeps a raw pointer to the shape, so the binding has to own it for as long as the
    // body uses it. There is no motion state, so placements are exchanged through the body's world
    // transform.
    const btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, binding.emptyShape.get());
    binding.body = std::make_unique<btRigidBody>(info);
    binding.link.kind = PhysicsObjectLink::Kind::Body;
    binding.link.body = this;
    binding.link.parts = &binding.solids;
    binding.link.solid = false;
    // Leads from a Bullet object back to this component. Bullet stores the address of the link and
    // the link stores `this`, so neither may move while the body exists.
    binding.body->setUserPointer(&binding.link);
    ApplySettings();
}

Rigidbody::~Rigidbody() {
    // Has to happen here, while binding_ is still alive: the members are destroyed once this
    // destructor's body has run.
    if (world_ != nullptr) {
        world_->Unregister(*this);
    }
}

void Rigidbody::OnEnable() {
    PhysicsWorld::Of(scene()).Register(*this);
}

void Rigidbody::OnDisable() {
    if (world_ != nullptr) {
        world_->Unregister(*this);
    }
}

// Sets mass, inertia and motion type together, since Bullet derives the static flag from the mass.
// The inertia comes from the current shape, so it has to be computed again when the solids change.
void Rigidbody::ApplyMass() {
    btRigidBody& body = *binding_->body;
    if (isKinematic_) {
        body.setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
        // Mass 0 marks a body static; a kinematic one must stay among the moving bodies.
        body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                               btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
        const float mass = std::max(mass_, kMinimumMass);
        btVector3 inertia(0.0f, 0.0f, 0.0f);
        if (binding_->solids.empty()) {
            // No shape to measure: a solid ball of radius 0.5.
            inertia.setValue(0.1f * mass, 0.1f * mass, 0.1f * mass);
        } else {
            body.getCollisionShape()->calculateLocalInertia(mass, inertia);
        }
        // Only the kinematic flag needs clearing by hand; setMassProps drops the static flag
        // itself when the mass is not 0.
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setMassProps(mass, inertia);
    }
    // setMassProps changes only the local inertia. The world-space tensor has to follow, or torque
    // impulses applied before the next step would use the old one.
    body.updateInertiaTensor();
}

void Rigidbody::ApplyConstraints() {
    btRigidBody& body = *binding_->body;
    using C = RigidbodyConstraints;
    body.setLinearFactor(FreeAxes(constraints_, C::FreezePositionX, C::FreezePositionY, C::FreezePositionZ));
    body.setAngularFactor(FreeAxes(constraints_, C::FreezeRotationX, C::FreezeRotationY, C::FreezeRotationZ));
}

void Rigidbody::ApplyCcd() {
    btRigidBody& body = *binding_->body;
    if (collisionDetectionMode_ == CollisionDetectionMode::Discrete || binding_->solids.empty()) {
        // A threshold of 0 turns Bullet's continuous detection off. Without solids there is no
        // extent to measure either.
        body.setCcdMotionThreshold(0.0f);
        return;
    }
    btVector3 low;
    btVector3 high;
    // Measured with an identity transform, so the size is that of the shape itself and does not
    // vary with the body's rotation.
    body.getCollisionShape()->getAabb(btTransform::getIdentity(), low, high);
    const btVector3 size = high - low;
    const float thinnest = std::min({size.x(), size.y(), size.z()});
    // Sweep when a step moves the body by more than half its thinnest extent.
    body.setCcdMotionThreshold(thinnest * 0.5f);
    // The swept sphere has to fit inside the shape. A thinnest extent of 0.2 gives a threshold of
    // 0.1 and a radius of 0.08, below the half thickness of 0.1.
    body.setCcdSweptSphereRadius(thinnest * 0.4f);
}

void Rigidbody::ApplySettings() {
    btRigidBody& body = *binding_->body;
    // Mass goes first because setGravity below turns the acceleration into a force using the
    // body's current mass.
    ApplyMass();
    ApplyConstraints();
    if (isKinematic_) {
        // Forced, because setActivationState does not change a body that is in
        // DISABLE_DEACTIVATION. The branch below leaves just that state, so a sleeping dynamic
        // body is not woken by a settings change.
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else if (body.getActivationState() == DISABLE_DEACTIVATION) {
        body.forceActivationState(ACTIVE_TAG);
    }
    const bool falls = useGravity_ && !isKinematic_;
    // The flag keeps Bullet's world from giving its own gravity to a body that should not fall.
    body.setFlags(falls ? body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                        : body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    const glm::vec3 gravity = world_ != nullptr ? world_->gravity() : glm::vec3(0.0f, -9.81f, 0.0f);
    body.setGravity(falls ? ToBullet(gravity) : btVector3(0.0f, 0.0f, 0.0f));
    // Bullet sleeps on speeds; the threshold is an energy per unit mass, e = v²/2.
    const float speed = std::sqrt(2.0f * std::max(sleepThreshold_, 0.0f));
    // The default threshold of 0.005 gives √0.01 = 0.1, used for both linear and angular speed.
    // Negative thresholds count as 0, which keeps the root real.
    body.setSleepingThresholds(speed, speed);
    binding_->dampingStep = -1.0f;
    ApplyCcd();
}

void Rigidbody::SetMass(float mass) {
    mass_ = mass;
    ApplyMass();
}

void Rigidbody::SetDrag(float drag) {
    drag_ = drag;
    // The effect of drag depends on the step length, so no damping is computed here; dampingStep
    // just gets a value that no step length can have.
    binding_->dampingStep = -1.0f;
}

void Rigidbody::SetAngularDrag(float angularDrag) {
    angularDrag_ = angularDrag;
    binding_->dampingStep = -1.0f;
}

void Rigidbody::SetUseGravity(bool useGravity) {
    useGravity_ = useGravity;
    ApplySettings();
    // A sleeping body would otherwise stay where it is even after its gravity is switched on.
    WakeUp();
}

void Rigidbody::SetIsKinematic(bool isKinematic) {
    if (isKinematic_ == isKinematic) {
        return;
    }
    isKinematic_ = isKinematic;
    ApplySettings();
    if (!isKinematic_) {
        binding_->body->activate(true);
    }
    if (world_ != nullptr) {
        // Comes last, so the world meets the body with its new flags, mass and activation state.
        world_->RefreshBody(*this);
    }
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    constraints_ = constraints;
    ApplyConstraints();
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
    collisionDetectionMode_ = mode;
    ApplyCcd();
}

void Rigidbody::SetSleepThreshold(float threshold) {
    sleepThreshold_ = threshold;
    ApplySettings();
}

glm::vec3 Rigidbody::velocity() const {
    return ToGlm(binding_->body->getLinearVelocity());
}

void Rigidbody::SetVelocity(const glm::vec3& velocity) {
    binding_->body->setLinearVelocity(ToBullet(velocity));
    // Bullet does not move sleeping bodies, so the new velocity would have no effect without
    // waking this one.
    binding_->body->activate(true);
}

glm::vec3 Rigidbody::angularVelocity() const {
    return ToGlm(binding_->body->getAngularVelocity());
}

void Rigidbody::SetAngularVelocity(const glm::vec3& angularVelocity) {
    binding_->body->setAngularVelocity(ToBullet(angularVelocity));
    binding_->body->activate(true);
}

glm::vec3 Rigidbody::position() const {
    return binding_->placed ? ToGlm(binding_->body->getWorldTransform().getOrigin()) : transform().position();
}

glm::quat Rigidbody::rotation() const {
    return binding_->placed ? ToGlm(binding_->body->getWorldTransform().getRotation())
                            : transform().rotation();
}

void Rigidbody::SetPosition(const glm::vec3& position) {
    transform().SetPosition(position);
    if (binding_->placed) {
        btTransform placement = binding_->body->getWorldTransform();
        placement.setOrigin(ToBullet(position));
        binding_->body->setWorldTransform(placement);
        // Bullet derives a kinematic body's velocity from the gap between its interpolation and
        // world transforms. Setting both keeps a teleport from showing up as speed.
        binding_->body->setInterpolationWorldTransform(placement);
        binding_->body->activate(true);
        // Taken after the transform has changed; earlier it would record the old pose.
        binding_->written = ObservedPose::Of(transform());
    }
}

void Rigidbody::SetRotation(const glm::quat& rotation) {
    transform().SetRotation(rotation);
    if (binding_->placed) {
        btTransform placement = binding_->body->getWorldTransform();
        placement.setRotation(ToBullet(glm::normalize(rotation)));
        binding_->body->setWorldTransform(placement);
        binding_->body->setInterpolationWorldTransform(placement);
        binding_->body->activate(true);
        binding_->written = ObservedPose::Of(transform());
    }
}

// With a world this only stores a target, so position() still returns the old place and a second
// call replaces the first. Without a world the move is made at once.
void Rigidbody::MovePosition(const glm::vec3& position) {
    if (world_ == nullptr) {
        SetPosition(position);
        return;
    }
    binding_->targetPosition = position;
}

void Rigidbody::MoveRotation(const glm::quat& rotation) {
    if (world_ == nullptr) {
        SetRotation(rotation);
        return;
    }
    binding_->targetRotation = glm::normalize(rotation);
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (isKinematic_) {
        return;
    }
    btRigidBody& body = *binding_->body;
    const btVector3 value = ToBullet(force);
    switch (mode) {
    case ForceMode::Force:
        body.applyCentralForce(value);
        break;
    case ForceMode::Acceleration:
        // Bullet divides by the mass, so multiplying by the same floored mass cancels it: an
        // acceleration of 3 on mass 2 becomes a force of 6. Forces accumulate until the step,
        // while the impulses below change the velocity immediately.
        body.applyCentralForce(value * std::max(mass_, kMinimumMass));
        break;
    case ForceMode::Impulse:
        body.applyCentralImpulse(value);
        break;
    case ForceMode::VelocityChange:
        body.applyCentralImpulse(value * std::max(mass_, kMinimumMass));
        break;
    }
    body.activate(true);
}

void Rigidbody::AddRelativeForce(const glm::vec3& force, ForceMode mode) {
    AddForce(rotation() * force, mode);
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    if (isKinematic_) {
        return;
    }
    btRigidBody& body = *binding_->body;
    const btVector3 value = ToBullet(torque);
    // The world inertia turns an angular acceleration into the torque that causes it.
    const auto inertial = [&body](const btVector3& acceleration) {
        const btMatrix3x3& basis = body.getWorldTransform().getBasis();
        // Inertia is stored per body axis, so the acceleration is turned into body axes, scaled
        // there and turned back into world axes.
        return basis * (body.getLocalInertia() * (basis.transpose() * acceleration));
    };
    switch (mode) {
    case ForceMode::Force:
        body.applyTorque(value);
        break;
    case ForceMode::Acceleration:
        body.applyTorque(inertial(value));
        break;
    case ForceMode::Impulse:
        body.applyTorqueImpulse(value);
        break;
    case ForceMode::VelocityChange:
        // Needs no inertia, as the change is added directly. setAngularVelocity does not apply the
        // angular factor, so it is applied here to leave frozen axes unchanged.
        body.setAngularVelocity(body.getAngularVelocity() + value * body.getAngularFactor());
        break;
    }
    body.activate(true);
}

void Rigidbody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& position, ForceMode mode) {
    if (isKinematic_) {
        return;
    }
    btRigidBody& body = *binding_->body;
    // Bullet expects the offset from the centre of mass in world axes, not a world point. `this->`
    // is needed because the parameter hides the method.
    const btVector3 arm = ToBullet(position - this->position());
    const float mass = std::max(mass_, kMinimumMass);
    switch (mode) {
    case ForceMode::Force:
        body.applyForce(ToBullet(force), arm);
        break;
    case ForceMode::Acceleration:
        body.applyForce(ToBullet(force * mass), arm);
        break;
    case ForceMode::Impulse:
        body.applyImpulse(ToBullet(force), arm);
        break;
    case ForceMode::VelocityChange:
        body.applyImpulse(ToBullet(force * mass), arm);
        break;
    }
    body.activate(true);
}

void Rigidbody::AddExplosionForce(float explosionForce, const glm::vec3& explosionPosition,
                                  float explosionRadius, float upwardsModifier, ForceMode mode) {
    const glm::vec3 centre = worldCenterOfMass();
    const float distance = glm::length(centre - explosionPosition);
    if (explosionRadius > 0.0f && distance > explosionRadius) {
        return;
    }
    // The early return keeps this from going below 0. A force of 100 with radius 4 at distance 1
    // is scaled by 0.75 to 75.
    const float falloff = explosionRadius > 0.0f ? 1.0f - distance / explosionRadius : 1.0f;
    // Lowering the apparent centre tilts the push upwards.
    const glm::vec3 away = centre - (explosionPosition - glm::vec3(0.0f, upwardsModifier, 0.0f));
    // A body 3 away along x with a modifier of 4 gives (3, 4, 0), hence the direction (0.6, 0.8,
    // 0). The modifier affects only the direction, since the fall-off uses `distance`.
    const float length = glm::length(away);
    const glm::vec3 direction = length > 1e-6f ? away / length : glm::vec3(0.0f, 1.0f, 0.0f);
    AddForce(direction * (explosionForce * falloff), mode);
}

bool Rigidbody::IsSleeping() const {
    return binding_->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
    if (isKinematic_) {
        return;
    }
    btRigidBody& body = *binding_->body;
    // Cleared first, or the body would resume its old motion on waking.
    body.setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
    body.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    body.setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    binding_->body->activate(true);
}

} // namespace Engine
