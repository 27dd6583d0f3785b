#pragma once

#include "HyperCasual/AdKeys/ConfiguredAdKeys.h"

#include <string_view>

namespace Engine {
class Scene;
}

namespace Stacker {

// Stacker's accounts with the ad-mediation and attribution services, read from its own content (the
// data resource "AdKeysStacker"). It has no rewarded ads, purchases or loop event: its file leaves
// those out.
class AdKeysStacker final : public Velkor::HyperCasual::ConfiguredAdKeys {
public:
    static constexpr std::string_view resourcePath = "AdKeysStacker";

    using ConfiguredAdKeys::ConfiguredAdKeys;

    // Makes AdKeys::Instantiate(scene) give this class with the configured values, read once here.
    // A missing or broken configuration is logged as an error and leaves every identifier absent.
    static void Register(Engine::Scene& scene) {
        RegisterFromContent<AdKeysStacker>(scene, resourcePath, "AdKeysStacker");
    }
};

} // namespace Stacker
