#pragma once

#include "HyperCasual/AdKeys/ConfiguredAdKeys.h"

#include <string_view>

namespace Engine {
class Scene;
}

namespace Tarnwick {

// Tarnwick's identifiers with the ad-mediation and attribution services. They are the game's accounts,
// so they come with the game's configuration (the data resource "AdKeysTarnwick") rather than from the
// code; the game has no purchase and no session-start event, so its file leaves those tokens out.
class AdKeysTarnwick final : public Velkor::HyperCasual::ConfiguredAdKeys {
public:
    static constexpr std::string_view resourcePath = "AdKeysTarnwick";

    using ConfiguredAdKeys::ConfiguredAdKeys;

    // Makes AdKeys::Instantiate(scene) return this class with the configured values. A missing or
    // unreadable configuration is logged as an error and leaves every identifier absent.
    static void Register(Engine::Scene& scene) {
        RegisterFromContent<AdKeysTarnwick>(scene, resourcePath, "AdKeysTarnwick");
    }
};

} // namespace Tarnwick
