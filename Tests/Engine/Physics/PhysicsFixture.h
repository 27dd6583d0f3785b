/*
 * Gives the physics tests a scene with its own world, short ways to place objects in it, and a log
 * of the callbacks an object receives. Place builds the bare object; StaticBox and Ball add the
 * collider and, for Ball, the body. Step advances the world directly in steps of 0.02 seconds
 * without running a scene frame, so a deferred destroy needs a separate Frame call. A log attached
 * to an object fills during those steps and is then read or emptied by the test.
 */
#pragma once

#include "Engine/Core/Scene.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/Collision.h"
#include "Engine/Physics/PhysicsEvents.h"
#include "Engine/Physics/PhysicsWorld.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Physics/SphereCollider.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

// Writes every physics callback it receives as "<callback> <other object's name>".
class ContactLog : public Engine::Behaviour, public Engine::PhysicsEvents {
public:
    void OnTriggerEnter(Engine::Collider& other) override { Note("enter", other); }
    void OnTriggerStay(Engine::Collider& other) override { Note("stay", other); }
    void OnTriggerExit(Engine::Collider& other) override { Note("exit", other); }
    void OnCollisionEnter(const Engine::Collision& collision) override {
        Note("collide", *collision.collider);
        // The collision is copied, so a test can check it after the callback has returned.
        collisions.push_back(collision);
    }
    void OnCollisionExit(const Engine::Collision& collision) override { Note("part", *collision.collider); }

    // Lines since the last call.
    std::vector<std::string> Take() { return std::exchange(lines, {}); }

    std::vector<std::string> lines;
    std::vector<Engine::Collision> collisions;

private:
    void Note(const char* what, const Engine::Collider& other) {
        // The name is read at the time of the callback, so the line stays valid after the other
        // object is destroyed.
        lines.push_back(std::string(what) + " " + other.gameObject().name());
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    static constexpr float kStep = 0.02f;

    Engine::GameObject& Place(const std::string& name, const glm::vec3& position, int layer = 0) {
        Engine::GameObject& object = scene.CreateGameObject(name);
        object.transform().SetPosition(position);
        object.SetLayer(layer);
        return object;
    }
    Engine::BoxCollider& StaticBox(const std::string& name, const glm::vec3& position, const glm::vec3& size,
                                   int layer = 0) {
        auto& box = Place(name, position, layer).AddComponent<Engine::BoxCollider>();
        box.SetSize(size);
        return box;
    }
    // A unit sphere body; floating unless `gravity`.
    Engine::Rigidbody& Ball(const std::string& name, const glm::vec3& position, bool gravity = false) {
        Engine::GameObject& object = Place(name, position);
        object.AddComponent<Engine::SphereCollider>();
        auto& body = object.AddComponent<Engine::Rigidbody>();
        body.SetUseGravity(gravity);
        return body;
    }
    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) {
            world.Simulate(kStep);
        }
    }

    Engine::Scene scene;
    // Declared after the scene because its initialiser uses the scene, and members are set up in
    // order of declaration.
    Engine::PhysicsWorld& world = scene.AddService(std::make_unique<Engine::PhysicsWorld>(scene));
};
