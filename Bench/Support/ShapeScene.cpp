/*
 * Builds a fixed, repeatable scene for render benchmarks: camera, sun, environment and ground
 * first, then a grid of shapes. Position, colour and mesh follow from the shape's index alone, so
 * two runs with the same mix add the same content.
 */
#include "Bench/Support/ShapeScene.h"

#include "Engine/Render/Components/Camera.h"
#include "Engine/Render/Components/Environment.h"
#include "Engine/Render/Components/Light.h"
#include "Engine/Render/Components/MeshFilter.h"
#include "Engine/Render/Components/MeshRenderer.h"
#include "Engine/Render/RenderWorld.h"

#include <array>
#include <cstddef>

namespace TestSupport {

using namespace Engine;

void AddShapeScene(Scene& scene, ShapeMix mix) {
    RenderWorld& world = RenderWorld::Of(scene);
    GameObject& cameraObject = scene.CreateGameObject("Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.transform().SetPosition({0, 12, -14});
    cameraObject.transform().LookAt({0, 0, 18});
    cameraObject.AddComponent<Camera>();
    GameObject& sun = scene.CreateGameObject("Sun");
    // Only the direction is set here, slanting down and along the rows.
    sun.transform().LookAt(glm::vec3(0.4f, -1.0f, 0.5f));
    sun.AddComponent<Light>();
    // A level's look: sky, fog and the surface pattern, as the shipped levels have them.
    EnvironmentView look;
    look.surfaceDetail = 0.14f;
    scene.CreateGameObject("Environment").AddComponent<Environment>().SetView(look);

    const auto add = [&](PrimitiveType type, const glm::vec3& position, const glm::vec3& scale,
                         const Color& color) {
        GameObject& object = scene.CreateGameObject("Shape");
        object.transform().SetPosition(position);
        object.transform().SetLocalScale(scale);
        object.AddComponent<MeshFilter>().SetSharedMesh(world.BuiltinMesh(type));
        object.AddComponent<MeshRenderer>().sharedMaterial().SetColor(color);
    };
    add(PrimitiveType::Plane, {0, 0, 20}, {6, 1, 6}, Color(0.8f, 0.8f, 0.75f, 1));
    constexpr std::array<PrimitiveType, 4> shapes{PrimitiveType::Cube, PrimitiveType::Sphere,
                                                  PrimitiveType::Cylinder, PrimitiveType::Capsule};
    // With the ground plane this makes 500 objects; the last of the 25 rows holds 19 shapes
    // instead of 20.
    for (int index = 0; index < 499; ++index) {
        const int column = index % 20;
        const int row = index / 20;
        // Runs through seven steps from 0 to 6/7. Seven does not divide the 20 columns, so the
        // colours shift from row to row.
        const float hue = static_cast<float>(index % 7) / 7.0f;
        add(mix == ShapeMix::BoxesOnly ? PrimitiveType::Cube
                                       : shapes[static_cast<std::size_t>(index) % shapes.size()],
            {(static_cast<float>(column) - 9.5f) * 2.0f, 1.0f, static_cast<float>(row) * 2.0f},
            glm::vec3(1.0f), Color(0.4f + 0.6f * hue, 0.9f - 0.5f * hue, 0.5f, 1));
    }
}

} // namespace TestSupport
