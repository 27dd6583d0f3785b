// One physics step of a settled pile of 200 boxes and balls on a ground, through the engine's layer
// (scene, components, Simulate with transform sync and contact callbacks) against raw Bullet
// stepping the same world. Goal: Layer / Raw at most 1.25.
//
// Both worlds keep their bodies awake (a settled pile would otherwise fall asleep and the step would
// measure nothing but bookkeeping) and run a fixed number of steps from a fresh world per
// repetition, so both measure the same stretch of the same motion.

#include "Engine/Core/Scene.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/PhysicsEvents.h"
#include "Engine/Physics/PhysicsWorld.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Physics/SphereCollider.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <memory>
#include <vector>

namespace {

constexpr int kBodies = 200;
constexpr float kStep = 0.02f;
constexpr int kSettleSteps = 120;
constexpr int kMeasuredSteps = 1000;

// A 10 x 10 grid in two storeys, boxes and balls alternating, each dropped from just above its rest.
struct Placement {
    btVector3 position;
    bool box;
};
std::vector<Placement> Pile() {
    std::vector<Placement> pile;
    for (int i = 0; i < kBodies; ++i) {
        const int storey = i / 100;
        const int row = (i % 100) / 10;
        const int column = i % 10;
        pile.push_back(
            {btVector3(static_cast<float>(column) * 1.2f - 6.0f, 0.55f + static_cast<float>(storey) * 1.1f,
                       static_cast<float>(row) * 1.2f - 6.0f),
             (i + storey) % 2 == 0});
    }
    return pile;
}

// --- raw Bullet ---

struct RawWorld {
    RawWorld() : dispatcher(&configuration), world(&dispatcher, &broadphase, &solver, &configuration) {
        world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
        world.setForceUpdateAllAabbs(false); // as the engine's world does
        AddBody(groundShape, btVector3(0.0f, -0.5f, 0.0f), 0.0f);
        for (const Placement& placement : Pile()) {
            btRigidBody& body = AddBody(placement.box ? static_cast<btCollisionShape&>(boxShape) : ballShape,
                                        placement.position, 1.0f);
            body.setSleepingThresholds(0.0f, 0.0f);
        }
    }
    ~RawWorld() {
        for (auto& body : bodies) {
            world.removeRigidBody(body.get());
        }
    }
    RawWorld(const RawWorld&) = delete;
    RawWorld& operator=(const RawWorld&) = delete;

    btRigidBody& AddBody(btCollisionShape& shape, const btVector3& position, float mass) {
        btVector3 inertia(0.0f, 0.0f, 0.0f);
        if (mass > 0.0f) {
            shape.calculateLocalInertia(mass, inertia);
        }
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &shape, inertia);
        info.m_startWorldTransform.setOrigin(position);
        info.m_friction = 0.6f;
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(bodies.back().get());
        return *bodies.back();
    }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    btBoxShape groundShape{btVector3(100.0f, 0.5f, 100.0f)};
    btBoxShape boxShape{btVector3(0.5f, 0.5f, 0.5f)};
    btSphereShape ballShape{0.5f};
    std::vector<std::unique_ptr<btRigidBody>> bodies;
};

void RawBulletStep(benchmark::State& state) {
    RawWorld raw;
    for (int i = 0; i < kSettleSteps; ++i) {
        raw.world.stepSimulation(kStep, 0, kStep);
    }
    for (auto _ : state) {
        raw.world.stepSimulation(kStep, 0, kStep);
    }
    state.counters["manifolds"] = raw.dispatcher.getNumManifolds();
}

// --- through the engine ---

// A listener on every body, so that contact callbacks are found and delivered as in a game.
class ImpactCounter : public Engine::Behaviour, public Engine::PhysicsEvents {
public:
    void OnCollisionEnter(const Engine::Collision&) override { ++impacts; }
    int impacts = 0;
};

void EngineLayerStep(benchmark::State& state) {
    Engine::Scene scene;
    auto& world = scene.AddService(std::make_unique<Engine::PhysicsWorld>(scene));
    Engine::GameObject& ground = scene.CreateGameObject("Ground");
    ground.transform().SetPosition({0.0f, -0.5f, 0.0f});
    ground.AddComponent<Engine::BoxCollider>().SetSize({200.0f, 1.0f, 200.0f});
    std::vector<ImpactCounter*> counters;
    for (const Placement& placement : Pile()) {
        Engine::GameObject& object = scene.CreateGameObject(placement.box ? "Box" : "Ball");
        object.transform().SetPosition(
            {placement.position.x(), placement.position.y(), placement.position.z()});
        if (placement.box) {
            object.AddComponent<Engine::BoxCollider>();
        } else {
            object.AddComponent<Engine::SphereCollider>();
        }
        auto& body = object.AddComponent<Engine::Rigidbody>();
        body.SetAngularDrag(0.0f); // the raw world has no damping either
        body.SetSleepThreshold(0.0f);
        counters.push_back(&object.AddComponent<ImpactCounter>());
    }
    for (int i = 0; i < kSettleSteps; ++i) {
        world.Simulate(kStep);
    }
    for (auto _ : state) {
        world.Simulate(kStep);
    }
    state.counters["manifolds"] = world.bulletWorld().getDispatcher()->getNumManifolds();
    int impacts = 0;
    for (const ImpactCounter* counter : counters) {
        impacts += counter->impacts;
    }
    state.counters["impacts"] = impacts;
}

} // namespace

BENCHMARK(RawBulletStep)->Iterations(kMeasuredSteps)->Unit(benchmark::kMicrosecond);
BENCHMARK(EngineLayerStep)->Iterations(kMeasuredSteps)->Unit(benchmark::kMicrosecond);
