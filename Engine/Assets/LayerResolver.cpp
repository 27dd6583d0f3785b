/*
 * Gives index 0 for exactly "Default", case included, and none otherwise.
 */
#include "Engine/Assets/LayerResolver.h"

namespace Engine {

std::optional<std::int32_t> DefaultLayerResolver(std::string_view name) {
    if (name == "Default") {
        return 0;
    }
    return std::nullopt;
}

} // namespace Engine
