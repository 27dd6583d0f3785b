/*
 * Loads a game's ad and attribution identifiers from a data resource, and turns a missing resource
 * or a standard exception into a logged error and an empty set, so that registration can go on.
 */
#include "HyperCasual/AdKeys/ConfiguredAdKeys.h"

#include "Engine/Assets/Resources.h"
#include "Engine/Core/Scene.h"

#include <exception>

namespace Velkor::HyperCasual {

AdKeyValues ConfiguredAdKeys::ReadValues(Engine::Scene& scene, std::string_view resourcePath,
                                         std::string_view className) {
    try {
        if (const auto configured =
                Engine::Resources::Of(scene).LoadData<AdKeyValues>(std::string(resourcePath))) {
            return *configured;
        }
        scene.log().Error(std::string(className) + ": no configuration at " + std::string(resourcePath));
    } catch (const std::exception& error) {
        scene.log().Error(std::string(className) + ": " + error.what());
    }
    return {};
}

} // namespace Velkor::HyperCasual
