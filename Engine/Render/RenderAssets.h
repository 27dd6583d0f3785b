#pragma once

namespace Engine {

class Resources;

// Lets templates name the render components: "Camera", "Light", "MeshFilter", "MeshRenderer",
// "ParticleSystem", "TrailRenderer", "Rope" and "RopeMesh". Registering twice changes nothing.
void RegisterRenderAssets(Resources& resources);

} // namespace Engine
