/*
 * Loads the game's ad identifiers from its configuration and registers a factory that builds the
 * keys object from them.
 */
#include "Game/AdKeysTarnwick.h"

#include "Engine/Assets/Resources.h"
#include "Engine/Core/Scene.h"

#include <exception>
#include <memory>

namespace Tarnwick {

void AdKeysTarnwick::Register(Engine::Scene& scene) {
    Values values;
    try {
        if (const auto configured = Engine::Resources::Of(scene).LoadData<Values>(resourcePath)) {
            values = *configured;
        } else {
            scene.log().Error("AdKeysTarnwick: no configuration at " + std::string(resourcePath));
        }
    } catch (const std::exception& error) {
        scene.log().Error(std::string("AdKeysTarnwick: ") + error.what());
    }
    // Registration happens even after a failed load, with default values. The lambda captures its
    // own copy because the local is gone when the factory runs later.
    Velkor::HyperCasual::AdKeys::Register(
        scene, [values] { return std::unique_ptr<Velkor::HyperCasual::AdKeys>(new AdKeysTarnwick(values)); });
}

} // namespace Tarnwick
