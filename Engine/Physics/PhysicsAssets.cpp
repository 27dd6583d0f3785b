/*
 * Makes physics content loadable by filling the component registry of `resources` with the physics
 * component types, then giving it a loader for collision mesh data and a way to resolve layers.
 */
#include "Engine/Physics/PhysicsAssets.h"

#include "Engine/Assets/Resources.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/CapsuleCollider.h"
#include "Engine/Physics/CharacterJoint.h"
#include "Engine/Physics/FixedJoint.h"
#include "Engine/Physics/HingeJoint.h"
#include "Engine/Physics/Layers.h"
#include "Engine/Physics/MeshCollider.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Physics/SphereCollider.h"

namespace Engine {

void RegisterPhysicsAssets(Resources& resources) {
    ComponentRegistry& components = resources.components();
    // The string is the key content uses for the type, so changing one breaks the templates that
    // name it.
    components.RegisterOnce<Rigidbody>("Rigidbody");
    components.RegisterOnce<BoxCollider>("BoxCollider");
    components.RegisterOnce<SphereCollider>("SphereCollider");
    components.RegisterOnce<CapsuleCollider>("CapsuleCollider");
    components.RegisterOnce<MeshCollider>("MeshCollider");
    components.RegisterOnce<FixedJoint>("FixedJoint");
    components.RegisterOnce<HingeJoint>("HingeJoint");
    components.RegisterOnce<CharacterJoint>("CharacterJoint");
    resources.AddDataLoader<CollisionMesh>();
    // Passed as a plain function address, so the resolver holds no state whose lifetime needs
    // care.
    resources.SetLayerResolver(&Layers::Resolve);
}

} // namespace Engine
