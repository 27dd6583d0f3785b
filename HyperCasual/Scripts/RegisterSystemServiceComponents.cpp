/*
 * Ties the layer's component types to the names they are registered under, then adds the ad
 * components and the URP asset loader. It keeps no state of its own: everything goes into the
 * Resources object passed in.
 */
#include "HyperCasual/Scripts/RegisterSystemServiceComponents.h"

#include "Engine/Assets/Resources.h"
#include "HyperCasual/CpiTest/Scripts/AdjustWrapper.h"
#include "HyperCasual/CpiTest/Scripts/CpiKitLauncher.h"
#include "HyperCasual/CpiTest/Scripts/CpiTestKit.h"
#include "HyperCasual/Scripts/AdService.h"
#include "HyperCasual/Scripts/Debug/DebugMenu.h"
#include "HyperCasual/Scripts/Debug/FpsView.h"
#include "HyperCasual/Scripts/Debug/HiddenCommand.h"
#include "HyperCasual/Scripts/RegisterAdComponents.h"
#include "HyperCasual/Scripts/Resolution/UrpAssets.h"
#include "HyperCasual/Scripts/Sound/SoundManager.h"
#include "HyperCasual/Scripts/SystemService.h"

namespace Velkor::HyperCasual {

void RegisterSystemServiceComponents(Engine::Resources& resources) {
    // Held by reference, so the registrations land in the registry that resources hands out and
    // not in a copy.
    Engine::ComponentRegistry& components = resources.components();
    // The name is a separate literal, so renaming a class leaves its registered name unchanged;
    // both have to be edited to keep them alike.
    components.RegisterOnce<SystemService>("SystemService");
    components.RegisterOnce<CpiTestKit>("CpiTestKit");
    components.RegisterOnce<CpiTestKitLauncher>("CpiTestKitLauncher");
    components.RegisterOnce<AdjustWrapper>("AdjustWrapper");
    components.RegisterOnce<SoundManager>("SoundManager");
    components.RegisterOnce<HiddenCommand>("HiddenCommand");
    components.RegisterOnce<DebugMenu>("DebugMenu");
    components.RegisterOnce<FpsView>("FpsView");
    RegisterAdComponents(components);
    RegisterUrpAssetLoader(resources);
}

} // namespace Velkor::HyperCasual
