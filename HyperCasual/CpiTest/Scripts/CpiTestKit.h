#pragma once

#include "Engine/Core/Behaviour.h"

namespace Velkor::HyperCasual {

// The CPI test kit as the game's scene driver talks to it: told about every level start and every
// cleared level, the latter with whether the cleared level was the last of its table on the first pass.
//
// Placeholder until the kit itself lands: the operations exist with the signatures the driver uses
// and do nothing. They are virtual so that tests can watch the calls.
class CpiTestKit : public Engine::Behaviour {
public:
    virtual void OnLevelStart() {}
    virtual void OnLevelEnd(bool /*justLooped*/) {}
};

} // namespace Velkor::HyperCasual
