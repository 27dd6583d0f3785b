#include "Engine/Render/RenderAssets.h"

#include "Engine/Assets/Resources.h"
#include "Engine/Render/Components/Camera.h"
#include "Engine/Render/Components/Light.h"
#include "Engine/Render/Components/MeshFilter.h"
#include "Engine/Render/Components/MeshRenderer.h"
#include "Engine/Render/Components/ParticleSystem.h"
#include "Engine/Render/Components/Rope.h"
#include "Engine/Render/Components/RopeMesh.h"
#include "Engine/Render/Components/TrailRenderer.h"

namespace Engine {
namespace {

template <class T>
void RegisterOnce(ComponentRegistry& components, const char* name) {
    if (components.Find(typeid(T)) == nullptr) {
        components.Register<T>(name);
    }
}

} // namespace

void RegisterRenderAssets(Resources& resources) {
    ComponentRegistry& components = resources.components();
    RegisterOnce<Camera>(components, "Camera");
    RegisterOnce<Light>(components, "Light");
    RegisterOnce<MeshFilter>(components, "MeshFilter");
    RegisterOnce<MeshRenderer>(components, "MeshRenderer");
    RegisterOnce<ParticleSystem>(components, "ParticleSystem");
    RegisterOnce<TrailRenderer>(components, "TrailRenderer");
    RegisterOnce<Rope>(components, "Rope");
    RegisterOnce<RopeMesh>(components, "RopeMesh");
}

} // namespace Engine
