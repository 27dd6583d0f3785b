#pragma once

#include "Engine/Core/Scene.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Render/Components/Camera.h"
#include "Engine/Render/Components/TrailRenderer.h"
#include "Engine/Runtime/TestRuntime.h"
#include "Game/HeroSettings.h"
#include "Game/Level.h"
#include "Game/Player.h"
#include "HyperCasual/Touch/FullScreenInputHandler.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

namespace HeroTest {

// The A/B values the hero reads, and how the test world is set up.
struct HeroOptions {
    std::string controlScheme = "AnywhereV2";
    std::string effect = "TrailsOff";
    std::string horizontalMove = "Off";
    std::string nearMiss = "Off";
    std::string speedEffect = "Off";
    bool isLeftHook = true;
    float hookSpeed = 40.0f;
    // Frames and physics steps of 1/64 s: binary fractions, so timer sums are exact.
    double deltaTime = 1.0 / 64.0;
    float fixedDeltaTime = 1.0f / 64.0f;
};

// Stands in for the scene driver while the hero is under test: feeds the level the touch input's
// main pointer every frame and every physics step, and advances the physics after each step.
class HeroDriver : public Engine::Behaviour {
public:
    Engine::Ref<Tarnwick::Level> level;
    Engine::Ref<Velkor::HyperCasual::FullScreenInputHandler> input;
    void Update() override;
    void FixedUpdate() override;
};

// A headless scene with one level holding a small hero rig built in code: a root body with two hand
// bodies, each hand with a complete hook (rope, head renderer, rest and end transforms, sounds, jet).
// The camera sits behind the hero looking along +z; the screen is 480 x 800.
class HeroScene {
public:
    explicit HeroScene(HeroOptions options = {});

    Engine::Scene& scene() { return runtime.scene(); }
    void Step(int frames = 1) { runtime.Step(frames); }
    void Press(glm::vec2 position) { runtime.PointerDown(1, position); }
    void Move(glm::vec2 position) { runtime.PointerMove(1, position); }
    void Release(glm::vec2 position = {240.0f, 400.0f}) { runtime.PointerUp(1, position); }

    // Names of the clips the hero played, in order; and how many of `name`.
    std::vector<std::string> sounds;
    int Played(const std::string& name) const;
    // The haptic pulses the hero asked for, in order: "weak" for a catch, "strong" for a crash.
    std::vector<std::string> haptics;

    // Scenery under the level: a static box collider of `size` centred at `position`.
    Engine::GameObject& AddWall(const std::string& name, glm::vec3 position, glm::vec3 size,
                                const std::string& layer = "Default");

    Engine::TestRuntime runtime;
    Engine::Camera* camera = nullptr;
    // What the level handed the hero at the start: the options' A/B values, the speed lines and the
    // fixture hook point.
    Tarnwick::HeroSettings settings;
    Tarnwick::Level* level = nullptr;
    Tarnwick::Player* player = nullptr;
    Engine::Rigidbody* root = nullptr;
    Engine::Rigidbody* handLeft = nullptr;
    Engine::Rigidbody* handRight = nullptr;
    Engine::ParticleSystem* speedEffect = nullptr;
    // One simple and one bold trail on each hand, left first.
    std::vector<Engine::TrailRenderer*> trailsSimple;
    std::vector<Engine::TrailRenderer*> trailsBold;
    std::vector<std::string> log;

private:
    void BuildHook(Tarnwick::Player::GrapplingHook& hook, Engine::Transform& hand, const std::string& side);
    Tarnwick::Player::Clip MakeClip(const std::string& name);
};

} // namespace HeroTest
