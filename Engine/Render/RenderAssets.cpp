/*
 * Connects the names that templates use to the render component classes, through the registry held
 * by the given Resources.
 */
#include "Engine/Render/RenderAssets.h"

#include "Engine/Assets/Resources.h"
#include "Engine/Render/Components/Camera.h"
#include "Engine/Render/Components/Environment.h"
#include "Engine/Render/Components/Light.h"
#include "Engine/Render/Components/MeshFilter.h"
#include "Engine/Render/Components/MeshRenderer.h"
#include "Engine/Render/Components/ParticleSystem.h"
#include "Engine/Render/Components/Rope.h"
#include "Engine/Render/Components/RopeMesh.h"
#include "Engine/Render/Components/StayWithCamera.h"
#include "Engine/Render/Components/TrailRenderer.h"

namespace Engine {
// Needs to run before a template that names one of these components is resolved. The strings are
// what content refers to, so renaming a class must leave its string alone, and a new render
// component needs its own line here before templates can name it.
void RegisterRenderAssets(Resources& resources) {
    ComponentRegistry& components = resources.components();
    components.RegisterOnce<Camera>("Camera");
    components.RegisterOnce<Light>("Light");
    components.RegisterOnce<Environment>("Environment");
    components.RegisterOnce<MeshFilter>("MeshFilter");
    components.RegisterOnce<MeshRenderer>("MeshRenderer");
    components.RegisterOnce<ParticleSystem>("ParticleSystem");
    components.RegisterOnce<StayWithCamera>("StayWithCamera");
    components.RegisterOnce<TrailRenderer>("TrailRenderer");
    components.RegisterOnce<Rope>("Rope");
    components.RegisterOnce<RopeMesh>("RopeMesh");
}

} // namespace Engine
