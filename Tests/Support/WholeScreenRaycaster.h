#pragma once

#include "Engine/Input/BaseRaycaster.h"
#include "Engine/Input/PointerEventData.h"
#include "Engine/Input/RaycastResult.h"

#include <vector>

namespace TestSupport {

// A ray caster component whose own object covers the whole screen: every pointer hits it, where the
// pointer is. Tests derive their probes from it, adding the pointer handlers they watch. (For programs
// that link engine_input.)
class WholeScreenRaycaster : public Engine::BaseRaycaster {
public:
    void Raycast(const Engine::PointerEventData& data, std::vector<Engine::RaycastResult>& results) override {
        Engine::RaycastResult hit;
        hit.gameObject = &gameObject();
        hit.module = this;
        hit.screenPosition = data.position;
        results.push_back(hit);
    }
};

} // namespace TestSupport
