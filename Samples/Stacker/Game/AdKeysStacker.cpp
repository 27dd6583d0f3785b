/*
 * Loads the ad identifiers from content once at registration and gives them to the ad-key factory;
 * a failed load is logged and default values are used instead.
 */
#include "Samples/Stacker/Game/AdKeysStacker.h"

#include "Engine/Assets/Resources.h"
#include "Engine/Core/Scene.h"

#include <exception>
#include <memory>

namespace Stacker {

void AdKeysStacker::Register(Engine::Scene& scene) {
    Values values;
    try {
        if (const auto configured = Engine::Resources::Of(scene).LoadData<Values>(resourcePath)) {
            values = *configured;
        } else {
            scene.log().Error("AdKeysStacker: no configuration at " + std::string(resourcePath));
        }
    } catch (const std::exception& error) {
        scene.log().Error(std::string("AdKeysStacker: ") + error.what());
    }
    // The lambda holds its own copy, so it can run after this function returns.
    Velkor::AdKeys::Register(scene,
                             [values] { return std::unique_ptr<Velkor::AdKeys>(new AdKeysStacker(values)); });
}

} // namespace Stacker
