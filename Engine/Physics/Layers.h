#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>

namespace Engine {

// One bit per layer: bit n set means layer n is included.
using LayerMask = std::uint32_t;

// The project's named layers. A game object's layer (GameObject::layer(), 0 to 31) is the layer of
// its colliders: ray casts filter by it and the world's collision matrix pairs layers. The names are
// project settings, fixed at build time; give a free slot a name in Layers.cpp to add one.
class Layers {
public:
    static constexpr int Count = 32;

    static constexpr int Default = 0;
    static constexpr int TransparentFX = 1;
    static constexpr int IgnoreRaycast = 2;
    static constexpr int Water = 4;
    static constexpr int UI = 5;
    static constexpr int Player = 8;
    static constexpr int HookPoint = 9;

    static constexpr LayerMask Everything = ~LayerMask{0};
    static constexpr LayerMask Nothing = 0;
    // What a ray cast tests unless told otherwise: everything but "Ignore Raycast".
    static constexpr LayerMask DefaultRaycastLayers = Everything & ~(LayerMask{1} << IgnoreRaycast);

    // The layer of that name, or -1 when no layer has it.
    static int NameToLayer(std::string_view name);
    // The name of a layer; empty for an unnamed slot or an index outside 0..31.
    static std::string_view LayerToName(int layer);
    // The mask of the named layers; unknown names add nothing.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
    template <class... Names>
    static LayerMask GetMask(const Names&... names) {
        return GetMask({std::string_view(names)...});
    }

    static constexpr LayerMask MaskOf(int layer) {
        return IsValid(layer) ? LayerMask{1} << layer : LayerMask{0};
    }
    static constexpr bool IsValid(int layer) { return layer >= 0 && layer < Count; }
    static constexpr bool Contains(LayerMask mask, int layer) { return (mask & MaskOf(layer)) != 0; }

    // For content loading: the layer of a name, or none (see Engine/Assets/LayerResolver.h).
    static std::optional<std::int32_t> Resolve(std::string_view name);
};

} // namespace Engine
