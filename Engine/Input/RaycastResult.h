#pragma once

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Ref.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Engine {

class IRaycaster;

// One thing a pointer's cast hit. The event system orders all hits of a cast (RaycastOrder.h) and
// the first one is the pointer's target.
struct RaycastResult {
    Ref<GameObject> gameObject;
    // The ray caster that reported the hit; valid during the cast and the dispatch that follows it.
    const IRaycaster* module = nullptr;
    float distance = 0.0f;
    // Position of the hit among the ones already in the list when it was added.
    float index = 0.0f;
    // Drawing depth within the ray caster: higher is nearer the viewer (UI draw order).
    std::int32_t depth = 0;
    std::int32_t sortingGroupID = 0;
    std::int32_t sortingGroupOrder = 0;
    std::int32_t sortingLayer = 0;
    std::int32_t sortingOrder = 0;
    glm::vec3 worldPosition{0.0f};
    glm::vec3 worldNormal{0.0f};
    glm::vec2 screenPosition{0.0f};
    std::int32_t displayIndex = 0;

    bool isValid() const { return module != nullptr && static_cast<bool>(gameObject); }
};

} // namespace Engine
