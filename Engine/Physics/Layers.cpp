/*
 * Translates between layer names and indices through one fixed table, and builds masks from names.
 */
#include "Engine/Physics/Layers.h"

#include <array>

namespace Engine {

namespace {
// Slots 0-5 are the engine's own layers; the game's start at 8.
constexpr std::array<std::string_view, Layers::Count> kLayerNames{
    "Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "", "", "Player", "HookPoint",
};
} // namespace

int Layers::NameToLayer(std::string_view name) {
    // Slots the table leaves unnamed hold empty names, so without this test an empty name would
    // match one of them.
    if (name.empty()) {
        return -1;
    }
    for (int layer = 0; layer < Count; ++layer) {
        if (kLayerNames[static_cast<std::size_t>(layer)] == name) {
            return layer;
        }
    }
    return -1;
}

std::string_view Layers::LayerToName(int layer) {
    return IsValid(layer) ? kLayerNames[static_cast<std::size_t>(layer)] : std::string_view();
}

LayerMask Layers::GetMask(std::initializer_list<std::string_view> names) {
    LayerMask mask = 0;
    for (std::string_view name : names) {
        // An unknown name gives -1, for which MaskOf returns 0. "Water" and "Player" give 16 | 256
        // = 272.
        mask |= MaskOf(NameToLayer(name));
    }
    return mask;
}

std::optional<std::int32_t> Layers::Resolve(std::string_view name) {
    const int layer = NameToLayer(name);
    // Index 0 is a real layer, so only negative results become none.
    return layer >= 0 ? std::optional<std::int32_t>(layer) : std::nullopt;
}

} // namespace Engine
