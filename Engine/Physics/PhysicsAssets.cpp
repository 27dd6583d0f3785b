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

namespace {
template <class T>
void RegisterOnce(ComponentRegistry& components, const char* name) {
    if (components.Find(typeid(T)) == nullptr) {
        components.Register<T>(name);
    }
}
} // namespace

void RegisterPhysicsAssets(Resources& resources) {
    ComponentRegistry& components = resources.components();
    RegisterOnce<Rigidbody>(components, "Rigidbody");
    RegisterOnce<BoxCollider>(components, "BoxCollider");
    RegisterOnce<SphereCollider>(components, "SphereCollider");
    RegisterOnce<CapsuleCollider>(components, "CapsuleCollider");
    RegisterOnce<MeshCollider>(components, "MeshCollider");
    RegisterOnce<FixedJoint>(components, "FixedJoint");
    RegisterOnce<HingeJoint>(components, "HingeJoint");
    RegisterOnce<CharacterJoint>(components, "CharacterJoint");
    resources.AddDataLoader<CollisionMesh>();
    resources.SetLayerResolver(&Layers::Resolve);
}

} // namespace Engine
