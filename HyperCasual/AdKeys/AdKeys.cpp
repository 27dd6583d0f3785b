/*
 * Keeps one factory per scene as a service and uses it to create the game's key object on request.
 * Register must run before Instantiate for the game's own class to be returned.
 */
#include "HyperCasual/AdKeys/AdKeys.h"

#include "Engine/Core/Scene.h"

namespace Velkor::HyperCasual {

namespace {
// The scene service that knows the game's key class.
struct AdKeysRegistration {
    std::function<std::unique_ptr<AdKeys>()> factory;
};
} // namespace

std::unique_ptr<AdKeys> AdKeys::Instantiate(Engine::Scene& scene) {
    if (const AdKeysRegistration* registration = scene.FindService<AdKeysRegistration>()) {
        // A factory that returns null ends in the same error and base instance as no registration.
        if (std::unique_ptr<AdKeys> keys = registration->factory()) {
            return keys;
        }
    }
    scene.log().Error("AdKeys の派生クラスが見当たりません。");
    return std::make_unique<AdKeys>();
}

void AdKeys::Register(Engine::Scene& scene, std::function<std::unique_ptr<AdKeys>()> factory) {
    // Replacing the factory inside the existing service keeps a single registration per scene.
    if (AdKeysRegistration* registration = scene.FindService<AdKeysRegistration>()) {
        registration->factory = std::move(factory);
        return;
    }
    scene.AddService(std::make_unique<AdKeysRegistration>(AdKeysRegistration{std::move(factory)}));
}

} // namespace Velkor::HyperCasual
