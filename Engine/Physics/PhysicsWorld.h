#pragma once

#include "Engine/Physics/BulletHeap.h"
#include "Engine/Physics/ForceMode.h"
#include "Engine/Physics/LayerCollisionMatrix.h"
#include "Engine/Physics/Layers.h"
#include "Engine/Physics/RaycastHit.h"

#include <cstdint>
#include <glm/vec3.hpp>
#include <limits>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class btDiscreteDynamicsWorld;

namespace Engine {

class Collider;
class ContactTracker;
class GameObject;
class Joint;
class Rigidbody;
class Scene;
class Transform;
struct PhysicsEvent;
struct PhysicsDeliveryScratch;

// The scene's physics: a Bullet dynamics world with gravity (0, -9.81, 0) holding the scene's
// enabled colliders, bodies and joints. The host adds it as a scene service
// (`scene.AddService(std::make_unique<PhysicsWorld>(scene))`); components create it on first use
// otherwise.
//
// It never steps by itself: the simulation advances only through Simulate, one step of exactly the
// given time, and every contact and trigger callback (PhysicsEvents) is delivered inside that call.
// Before the step, transforms moved by hand carry their bodies and static colliders with them and
// kinematic moves are applied; after it, dynamic bodies write their placement to their transforms.
class PhysicsWorld {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The scene's world, added as a service if the scene has none yet.
    static PhysicsWorld& Of(Scene& scene);

    // Advances the simulation by one step of `dt` seconds and delivers the step's contact and trigger
    // callbacks. Ignored for dt <= 0 and when called from inside such a callback.
    void Simulate(float dt);
    // Brings transform changes made since the last step into the physics world now; queries do this
    // themselves.
    void SyncTransforms();

    glm::vec3 gravity() const { return gravity_; }
    void SetGravity(const glm::vec3& gravity);
    // Whether ray casts report triggers when they are not told (QueryTriggerInteraction::UseGlobal).
    bool queriesHitTriggers() const { return queriesHitTriggers_; }
    void SetQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }

    // Colliders on layers a and b neither collide nor report contacts while ignored.
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const { return matrix_.Ignored(a, b); }

    // The nearest collider on a layer of `layerMask` that the ray from `origin` along `direction`
    // meets within `maxDistance`; colliders on other layers let the ray pass. A ray starting inside a
    // collider does not hit that collider.
    std::optional<RaycastHit>
    Raycast(const glm::vec3& origin, const glm::vec3& direction,
            float maxDistance = std::numeric_limits<float>::infinity(),
            LayerMask layerMask = Layers::DefaultRaycastLayers,
            QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
    // Every such collider, nearest first.
    std::vector<RaycastHit>
    RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
               float maxDistance = std::numeric_limits<float>::infinity(),
               LayerMask layerMask = Layers::DefaultRaycastLayers,
               QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
    // The same into `hits`, whose capacity is kept (for callers that cast every frame).
    void RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                    LayerMask layerMask, QueryTriggerInteraction queryTriggerInteraction,
                    std::vector<RaycastHit>& hits);

    Scene& scene() const { return scene_; }
    // Steps taken so far.
    std::int64_t stepCount() const { return stepCount_; }
    // The Bullet world, for what this layer does not offer. Objects added here directly take part in
    // the simulation but report no callbacks.
    btDiscreteDynamicsWorld& bulletWorld();

    // The body a collider belongs to: the nearest enabled Rigidbody on its object or an ancestor.
    static Rigidbody* FindOwner(const Collider& collider);

private:
    // The first enabled Rigidbody among the object's components.
    static Rigidbody* FirstBodyOn(const GameObject& object);
    // FindOwner for a collider of this world, looking only at the objects that hold one of its bodies.
    Rigidbody* OwnerOf(const Collider& collider) const;

    friend class Collider;
    friend class Rigidbody;
    friend class Joint;

    struct Bullet;

    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void MarkDirty(Collider& collider);
    // A trigger turned solid or back: rebuilt in its new role around the shape it has.
    void MarkRoleChanged(Collider& collider);
    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);
    // Re-inserts a body whose motion type changed so that Bullet pairs it anew.
    void RefreshBody(Rigidbody& body);
    void Register(Joint& joint);
    void Unregister(Joint& joint);
    void MarkDirty(Joint& joint);

    // --- synchronisation (PhysicsWorldSync.cpp) ---
    void Prepare(float dt, bool stepping);
    void DetectChanges();
    void RebuildStructure();
    void CollectSolids();
    void SortBodies();
    void BuildOwnObject(Collider& collider);
    void DetachCollider(Collider& collider);
    void DropBodyShape(Rigidbody& body);
    void RebuildBody(Rigidbody& body);
    void ReinsertObject(Collider& collider);
    void ReinsertBody(Rigidbody& body);
    void BuildJoints();
    void DropConstraintsOf(Rigidbody& body);
    void SyncPlacements(float dt, bool stepping);
    void WriteBack();
    void CheckBrokenJoints();
    void ReinsertAll();

    // --- queries (PhysicsWorldQueries.cpp) ---
    void Cast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, LayerMask layerMask,
              QueryTriggerInteraction interaction, bool all, std::vector<RaycastHit>& hits);

    BulletHeap::Share heap_; // first: Bullet's memory comes from it until the world is gone
    Scene& scene_;
    std::unique_ptr<Bullet> bullet_;
    std::unique_ptr<ContactTracker> contacts_;
    LayerCollisionMatrix matrix_;
    glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
    bool queriesHitTriggers_ = true;

    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> bodies_; // parents before children once synced
    // How many of `bodies_` each object holds: the objects a collider's owner can be on.
    std::unordered_map<const GameObject*, int> bodyObjects_;
    std::vector<Joint*> joints_;
    std::vector<Collider*> followers_; // triggers that move with a body
    std::vector<PhysicsEvent> pendingExits_;
    // Scratch kept between steps: the step's events and the receivers of one of them.
    std::vector<PhysicsEvent> stepEvents_;
    std::unique_ptr<PhysicsDeliveryScratch> delivery_;
    std::vector<RaycastHit> closestHit_; // Raycast's list of at most one hit
    // The scene's placement version when a query last brought the world up to date, none after a
    // step: queries in a row with nothing moved in between skip the walk over every collider.
    std::optional<std::uint64_t> queriedAtPlacement_;
    std::uint64_t nextColliderId_ = 1;
    std::int64_t stepCount_ = 0;
    bool structureDirty_ = false;
    bool ownershipChanged_ = false; // a body came or went: colliders may belong elsewhere now
    bool jointsDirty_ = false;
    bool simulating_ = false;
};

} // namespace Engine
