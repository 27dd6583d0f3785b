#include "HyperCasual/CpiTest/RegisterCpiTestComponents.h"

#include "Engine/Assets/ComponentRegistry.h"
#include "HyperCasual/Attribution/AdjustWrapper.h"
#include "HyperCasual/CpiTest/CpiKitLauncher.h"
#include "HyperCasual/CpiTest/CpiTestKit.h"
#include "HyperCasual/CpiTest/Web/WebglCpiTestKit.h"

namespace Velkor::HyperCasual {

void RegisterCpiTestComponents(Engine::ComponentRegistry& components) {
    components.RegisterOnce<AdjustWrapper>("AdjustWrapper");
#if defined(__EMSCRIPTEN__)
    // The browser has no attribution SDK: the scene's kit is the web one there.
    components.RegisterOnce<WebglCpiTestKit>("CpiTestKit");
#else
    components.RegisterOnce<CpiTestKit>("CpiTestKit");
#endif
    components.RegisterOnce<WebglCpiTestKit>("WebglCpiTestKit");
    components.RegisterOnce<CpiTestKitLauncher>("CpiTestKitLauncher");
}

} // namespace Velkor::HyperCasual
