#pragma once

#include "Engine/Assets/Resources.h"
#include "Engine/Assets/Template.h"
#include "Engine/Core/Scene.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/Layers.h"
#include "Engine/Physics/PhysicsWorld.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Physics/SphereCollider.h"
#include "Engine/Runtime/TestRuntime.h"
#include "Game/RegisterGameComponents.h"

#include <filesystem>
#include <string>

namespace PropsTest {

// Advances the physics by one fixed step in every physics step, as the scene driver does.
class Stepper : public Engine::Behaviour {
public:
    void FixedUpdate() override {
        Engine::PhysicsWorld::Of(scene()).Simulate(scene().time().fixedDeltaTime());
    }
};

// A headless scene of 0.02 s frames, one physics step each, with the props' fixture templates.
struct PropsScene {
    PropsScene()
        : runtime({.deltaTime = 0.02,
                   .contentDirectory =
                       std::filesystem::path(TARNWICK_SOURCE_DIR) / "Tests/Game/LevelObjects/Fixtures"}) {
        Tarnwick::RegisterGameComponents(Engine::Resources::Of(scene()));
        scene().CreateGameObject("Physics").AddComponent<Stepper>();
    }

    Engine::Scene& scene() { return runtime.scene(); }
    void Step(int frames = 1) { runtime.Step(frames); }
    std::shared_ptr<const Engine::Template> Load(const std::string& path) {
        return Engine::Resources::Of(scene()).Load<Engine::Template>(path);
    }

    // A free body without gravity: a sphere at `position` moving with `velocity`.
    Engine::Rigidbody& Ball(const std::string& name, glm::vec3 position, glm::vec3 velocity,
                            const std::string& tag = "Player", float mass = 1.0f) {
        Engine::GameObject& object = scene().CreateGameObject(name);
        object.SetTag(tag);
        object.transform().SetPosition(position);
        auto& body = object.AddComponent<Engine::Rigidbody>();
        body.SetUseGravity(false);
        body.SetMass(mass);
        object.AddComponent<Engine::SphereCollider>().SetRadius(0.5f);
        body.SetVelocity(velocity);
        return body;
    }

    // A static trigger box.
    Engine::BoxCollider& TriggerBox(Engine::GameObject& object, glm::vec3 size) {
        auto& box = object.AddComponent<Engine::BoxCollider>();
        box.SetSize(size);
        box.SetIsTrigger(true);
        return box;
    }

    Engine::TestRuntime runtime;
};

} // namespace PropsTest
