#include "HyperCasual/CpiTest/RegisterCpiTestComponents.h"

#include "Engine/Assets/ComponentRegistry.h"
#include "HyperCasual/Attribution/AdjustWrapper.h"
#include "HyperCasual/CpiTest/CpiKitLauncher.h"
#include "HyperCasual/CpiTest/CpiTestKit.h"

namespace Velkor::HyperCasual {

void RegisterCpiTestComponents(Engine::ComponentRegistry& components) {
    components.RegisterOnce<AdjustWrapper>("AdjustWrapper");
    components.RegisterOnce<CpiTestKit>("CpiTestKit");
    components.RegisterOnce<CpiTestKitLauncher>("CpiTestKitLauncher");
}

} // namespace Velkor::HyperCasual
