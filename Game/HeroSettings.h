#pragma once

#include "Engine/Assets/Template.h"
#include "Engine/Core/Ref.h"
#include "Engine/Render/Components/ParticleSystem.h"

#include <functional>
#include <memory>
#include <string>

namespace Tarnwick {

// What the game hands the hero when a level starts: the A/B values it reads, the speed lines it
// drives and the hook-point template it places where it aims. The scene driver fills it from its
// tests and its own fields; the level passes it on unchanged.
struct HeroSettings {
    // The assigned groups of the tests the hero reads; empty for an unassigned test, which every
    // reader treats as its plain behaviour.
    std::string controlScheme;
    std::string effect;
    std::string horizontalMove;
    std::string nearMiss;
    std::string speedEffect;
    // The scene's speed lines; none shows none.
    Engine::Ref<Engine::ParticleSystem> speedLines;
    // Instantiated wherever the hero aims; with none a press makes no hook point and the hook keeps
    // the target it had.
    std::shared_ptr<const Engine::Template> hookPointPrefab;
    // Haptics: a hook that catches and pulls, a crash; none feels nothing.
    std::function<void()> onHookCaught;
    std::function<void()> onCrash;
};

} // namespace Tarnwick
