#pragma once

#include "Engine/Core/Behaviour.h"

namespace Velkor::HyperCasual {

// Makes sure one CPI test kit exists: at its first frame, when the scene has none, it creates one from
// the template "Velkor/HyperCasual/Prefabs/CpiTestKit". The game has a single scene, so the instance
// lives for the whole run.
class CpiTestKitLauncher : public Engine::Behaviour {
public:
    template <class V>
    void Fields(V& /*v*/) {}

    void Start() override;
};

} // namespace Velkor::HyperCasual
