/*
 * Ties component types to the string names they are looked up by, in the registry owned by the
 * given resources. Each type goes in under its own class name without the namespace. A repeated
 * call for the same resources leaves the registry as it is.
 */
#include "Scripts/RegisterGameComponents.h"

#include "Engine/Assets/Resources.h"
#include "HyperCasual/CpiTest/Scripts/CpiTestKit.h"
#include "HyperCasual/CpiTest/Scripts/FullScreenInputHandler.h"
#include "HyperCasual/CpiTest/Scripts/LevelComplete.h"
#include "HyperCasual/Scripts/RegisterSystemServiceComponents.h"
#include "HyperCasual/Scripts/SystemService.h"
#include "Scripts/AppearingGoal.h"
#include "Scripts/EffectBurst.h"
#include "Scripts/FollowCamera.h"
#include "Scripts/Goal.h"
#include "Scripts/HookPoint.h"
#include "Scripts/Level.h"
#include "Scripts/LevelObjects/Explode.h"
#include "Scripts/LevelObjects/Statue.h"
#include "Scripts/LevelObjects/WaterPlane.h"
#include "Scripts/LevelObjects/Windmill.h"
#include "Scripts/Main.h"
#include "Scripts/Player.h"
#include "Scripts/PlayerCollision.h"
#include "Scripts/PlayerProximity.h"

void RegisterGameComponents(Engine::Resources& resources) {
    Engine::ComponentRegistry& components = resources.components();
    // Main is the first entry registered below, so finding it means an earlier call has been here.
    // Keep it first and under this name: the guard tests nothing else, and a component added below
    // is covered by it without a check of its own.
    if (components.Find("Main") != nullptr) {
        return;
    }
    // The game flow.
    components.Register<Main>("Main");
    components.Register<Level>("Level");
    components.Register<Goal>("Goal");
    // The casual-game layer.
    components.Register<Velkor::FullScreenInputHandler>("FullScreenInputHandler");
    components.Register<Velkor::HyperCasual::LevelComplete>("LevelComplete");
    components.Register<Velkor::HyperCasual::SystemService>("SystemService");
    components.Register<Velkor::HyperCasual::CpiTestKit>("CpiTestKit");
    // Takes the resources rather than the registry, and sits behind the same guard, so it too is
    // skipped on a repeated call.
    Velkor::HyperCasual::RegisterSystemServiceComponents(resources);
    // The hero and the level's props.
    components.Register<Player>("Player");
    components.Register<PlayerCollision>("PlayerCollision");
    components.Register<PlayerProximity>("PlayerProximity");
    components.Register<HookPoint>("HookPoint");
    components.Register<FollowCamera>("FollowCamera");
    components.Register<AppearingGoal>("AppearingGoal");
    components.Register<EffectBurst>("EffectBurst");
    components.Register<Explode>("Explode");
    components.Register<Statue>("Statue");
    components.Register<WaterPlane>("WaterPlane");
    components.Register<Windmill>("Windmill");
}
