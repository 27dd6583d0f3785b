#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace Engine {

// Turns a layer name in content into the layer's index, or none for an unknown name. The module that
// owns the named layers (physics) installs its own on the resources; until then only the engine's
// "Default" layer (0) has a name. Content may also give a layer as its index, 0 to 31.
using LayerResolver = std::function<std::optional<std::int32_t>(std::string_view name)>;

// Knows "Default" only.
std::optional<std::int32_t> DefaultLayerResolver(std::string_view name);

} // namespace Engine
