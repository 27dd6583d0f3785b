/*
 * Builds small scenes for the render tests: a camera, a directional light, coloured primitives and
 * a ready-made shadow setup. Each helper creates a game object in the given scene, adds components
 * and returns a reference to one of them. The scene owns these objects, so the references must not
 * be used after it or the object is gone. ShadowScene combines the helpers and publishes the two
 * ground points whose brightness tests compare through Luma.
 */
#pragma once

#include "Engine/Core/Scene.h"
#include "Engine/Render/Components/Camera.h"
#include "Engine/Render/Components/Light.h"
#include "Engine/Render/Components/MeshFilter.h"
#include "Engine/Render/Components/MeshRenderer.h"
#include "Engine/Render/RenderWorld.h"

#include <glm/gtc/quaternion.hpp>

namespace RenderTest {

inline Engine::Camera& AddCamera(Engine::Scene& scene, const glm::vec3& position, const glm::vec3& target,
                                 float fieldOfView = 60.0f) {
    Engine::GameObject& object = scene.CreateGameObject("Camera");
    object.SetTag("MainCamera");
    object.transform().SetPosition(position);
    // The target is a point, not a direction, so the position has to be set first.
    object.transform().LookAt(target);
    Engine::Camera& camera = object.AddComponent<Engine::Camera>();
    camera.SetFieldOfView(fieldOfView);
    camera.SetBackgroundColor(Engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
    return camera;
}

inline Engine::Light& AddLight(Engine::Scene& scene, const glm::vec3& direction, bool shadows = true) {
    Engine::GameObject& object = scene.CreateGameObject("Light");
    // The object is left at its default position, the origin, where looking at the point
    // `direction` means facing along that direction.
    object.transform().LookAt(direction);
    Engine::Light& light = object.AddComponent<Engine::Light>();
    light.SetColor(Engine::Color(1.0f));
    light.SetShadows(shadows);
    return light;
}

struct ShapeLook {
    Engine::Color color{1.0f};
    bool unlit = false;
    bool transparent = false;
};

inline Engine::MeshRenderer& AddShape(Engine::Scene& scene, Engine::PrimitiveType type,
                                      const glm::vec3& position, const glm::vec3& scale = glm::vec3(1.0f),
                                      ShapeLook look = {},
                                      const glm::quat& rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) {
    // The defaults give an upright white, lit, opaque shape of unit scale; glm's quaternion
    // constructor takes w first, so (1, 0, 0, 0) is no rotation.
    Engine::GameObject& object = scene.CreateGameObject("Shape");
    object.transform().SetPosition(position);
    object.transform().SetRotation(rotation);
    object.transform().SetLocalScale(scale);
    object.AddComponent<Engine::MeshFilter>().SetSharedMesh(Engine::RenderWorld::Of(scene).BuiltinMesh(type));
    Engine::MeshRenderer& renderer = object.AddComponent<Engine::MeshRenderer>();
    Engine::Material& material = renderer.sharedMaterial();
    material.SetColor(look.color);
    material.SetUnlit(look.unlit);
    material.SetTransparent(look.transparent);
    return renderer;
}

} // namespace RenderTest

namespace RenderTest {

// A white plane with a white box floating above it, lit from above at a slant, seen from above and
// behind. The box's shadow falls around `shadowPoint`; `litPoint` is open ground across from it.
struct ShadowScene {
    Engine::Light* light = nullptr;
    // Must stay a member with an initializer: the constructor body passes it to AddLight.
    // Normalizing changes its length but not its slope, so a drop of 1.5 still moves 0.75 in x and
    // 0.45 in z, which is `shadowPoint`.
    glm::vec3 lightDirection = glm::normalize(glm::vec3(0.5f, -1.0f, 0.3f));
    glm::vec3 shadowPoint{0.75f, 0.0f, 0.45f}; // box centre (0, 1.5, 0) along the light to the ground
    glm::vec3 litPoint{-0.75f, 0.0f, -0.45f};

    explicit ShadowScene(Engine::Scene& scene) {
        Engine::RenderWorld::Of(scene).SetAmbientLight(Engine::Color(0.3f, 0.3f, 0.3f, 1.0f));
        AddCamera(scene, {0.0f, 8.0f, -8.0f}, {0.0f, 0.0f, 0.0f});
        light = &AddLight(scene, lightDirection);
        AddShape(scene, Engine::PrimitiveType::Plane, {0.0f, 0.0f, 0.0f});
        AddShape(scene, Engine::PrimitiveType::Cube, {0.0f, 1.5f, 0.0f});
    }
};

// The weights add up to 1, so a grey keeps its own value: 0.3 in each channel gives 0.3. Alpha
// plays no part.
inline float Luma(const Engine::Color& color) {
    return 0.2126f * color.r + 0.7152f * color.g + 0.0722f * color.b;
}

} // namespace RenderTest
