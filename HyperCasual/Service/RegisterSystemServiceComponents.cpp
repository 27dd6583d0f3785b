/*
 * Registers the service, attribution, sound and debug components by name in the registry of the
 * given Resources, then lets two helpers add the ad components and the URP asset loader.
 */
#include "HyperCasual/Service/RegisterSystemServiceComponents.h"

#include "Engine/Assets/Resources.h"
#include "HyperCasual/Ads/AdService.h"
#include "HyperCasual/Ads/RegisterAdComponents.h"
#include "HyperCasual/Attribution/AdjustWrapper.h"
#include "HyperCasual/Debug/DebugMenu.h"
#include "HyperCasual/Debug/FpsView.h"
#include "HyperCasual/Debug/HiddenCommand.h"
#include "HyperCasual/Resolution/UrpAssets.h"
#include "HyperCasual/Service/SystemService.h"
#include "HyperCasual/Sound/SoundManager.h"

namespace Velkor::HyperCasual {

void RegisterSystemServiceComponents(Engine::Resources& resources) {
    Engine::ComponentRegistry& components = resources.components();
    components.RegisterOnce<SystemService>("SystemService");
    components.RegisterOnce<AdjustWrapper>("AdjustWrapper");
    components.RegisterOnce<SoundManager>("SoundManager");
    components.RegisterOnce<HiddenCommand>("HiddenCommand");
    components.RegisterOnce<DebugMenu>("DebugMenu");
    components.RegisterOnce<FpsView>("FpsView");
    // Shares the registry filled above, so the ad components' names must not clash with these.
    RegisterAdComponents(components);
    // Takes the whole Resources object, not just its component registry, because it registers a
    // loader.
    RegisterUrpAssetLoader(resources);
}

} // namespace Velkor::HyperCasual
