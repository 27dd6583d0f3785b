/*
 * Binds component types to the strings under which the registry finds them, all in one function
 * that fills a given registry a single time. The strings equal the class names without their
 * namespace, and they are written by hand, so renaming a class leaves its string as it was. Two
 * helpers of the casual-game layer run in the middle of the list and add to the same Resources:
 * one is handed the registry alone, the other the whole Resources.
 */
#include "Game/RegisterGameComponents.h"

#include "Engine/Assets/Resources.h"
#include "Game/AppearingGoal.h"
#include "Game/EffectBurst.h"
#include "Game/FollowCamera.h"
#include "Game/Goal.h"
#include "Game/HookPoint.h"
#include "Game/InstructionHint.h"
#include "Game/Level.h"
#include "Game/LevelObjects/Explode.h"
#include "Game/LevelObjects/Statue.h"
#include "Game/LevelObjects/WaterPlane.h"
#include "Game/LevelObjects/Windmill.h"
#include "Game/LevelProgressView.h"
#include "Game/Main.h"
#include "Game/Player.h"
#include "Game/PlayerCollision.h"
#include "Game/PlayerProximity.h"
#include "Game/SettingsMenu.h"
#include "Game/SightLineFade.h"
#include "HyperCasual/CpiTest/RegisterCpiTestComponents.h"
#include "HyperCasual/Service/RegisterSystemServiceComponents.h"
#include "HyperCasual/Service/SystemService.h"
#include "HyperCasual/Touch/FullScreenInputHandler.h"
#include "HyperCasual/Ui/Instruction.h"
#include "HyperCasual/Ui/LevelComplete.h"
#include "HyperCasual/Ui/ToggleButton.h"

namespace Tarnwick {

void RegisterGameComponents(Engine::Resources& resources) {
    Engine::ComponentRegistry& components = resources.components();
    // "Main" is the first name registered below, so finding it shows that this function has
    // already run for these resources, and a repeated call leaves without registering a name
    // twice. If "Main" were registered elsewhere beforehand, the rest of the list would be
    // skipped.
    if (components.Find("Main") != nullptr) {
        return;
    }
    // The game flow.
    components.Register<Main>("Main");
    components.Register<Level>("Level");
    components.Register<Goal>("Goal");
    components.Register<LevelProgressView>("LevelProgressView");
    components.Register<InstructionHint>("InstructionHint");
    // The casual-game layer.
    components.Register<Velkor::HyperCasual::FullScreenInputHandler>("FullScreenInputHandler");
    components.Register<Velkor::HyperCasual::LevelComplete>("LevelComplete");
    components.Register<Velkor::HyperCasual::Instruction>("Instruction");
    components.Register<Velkor::HyperCasual::ToggleButton>("ToggleButton");
    // SettingsMenu refers to the vibration switch by this type, so it is registered beside the
    // plain ToggleButton.
    components.Register<Velkor::HyperCasual::VibrationToggleButton>("VibrationToggleButton");
    components.Register<SettingsMenu>("SettingsMenu");
    components.Register<Velkor::HyperCasual::SystemService>("SystemService");
    Velkor::HyperCasual::RegisterCpiTestComponents(components);
    Velkor::HyperCasual::RegisterSystemServiceComponents(resources);
    // The hero and the level's props.
    components.Register<Player>("Player");
    components.Register<PlayerCollision>("PlayerCollision");
    components.Register<PlayerProximity>("PlayerProximity");
    components.Register<HookPoint>("HookPoint");
    components.Register<FollowCamera>("FollowCamera");
    components.Register<SightLineFade>("SightLineFade");
    components.Register<AppearingGoal>("AppearingGoal");
    components.Register<EffectBurst>("EffectBurst");
    components.Register<Explode>("Explode");
    components.Register<Statue>("Statue");
    components.Register<WaterPlane>("WaterPlane");
    components.Register<Windmill>("Windmill");
}

} // namespace Tarnwick
