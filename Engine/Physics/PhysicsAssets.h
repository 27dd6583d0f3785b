#pragma once

namespace Engine {

class Resources;

// Lets content use physics: templates may name the colliders, Rigidbody and the joints by their type
// names, layers by their names ("layer": "Player"), and collision meshes as data files of vertices
// and indices (a MeshCollider's "sharedMesh"). Safe to call more than once.
void RegisterPhysicsAssets(Resources& resources);

} // namespace Engine
