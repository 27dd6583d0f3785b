#pragma once

#include "Engine/Core/Behaviour.h"

namespace Engine {

// Where positional sounds are heard from: moves the output's listener with its object each frame.
// One per scene; 2D sounds do not need it.
class AudioListener final : public Behaviour {
public:
    template <class V>
    void Fields(V&) {}

    void OnEnable() override { Follow(); }
    void LateUpdate() override { Follow(); }

private:
    void Follow();
};

} // namespace Engine
