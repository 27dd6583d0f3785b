/*
 * Registers the two component types under the names content uses, looking each one up by type
 * first so that an entry already in the registry is left alone.
 */
#include "HyperCasual/Ads/RegisterAdComponents.h"

#include "Engine/Assets/ComponentRegistry.h"
#include "HyperCasual/Ads/AdService.h"
#include "HyperCasual/Connection/NoConnectionWindow.h"

namespace Velkor::HyperCasual {

void RegisterAdComponents(Engine::ComponentRegistry& components) {
    if (components.Find(typeid(AdService)) == nullptr) {
        components.Register<AdService>("AdService");
    }
    if (components.Find(typeid(NoConnectionWindow)) == nullptr) {
        components.Register<NoConnectionWindow>("NoConnectionWindow");
    }
}

} // namespace Velkor::HyperCasual
