#pragma once

#include "Engine/Physics/Layers.h"

#include <array>

namespace Engine {

// Which pairs of layers collide and report contacts. Every pair does until told otherwise.
// Layers outside 0..31 count as "Default".
class LayerCollisionMatrix {
public:
    void SetIgnored(int a, int b, bool ignore) {
        a = Normalise(a);
        b = Normalise(b);
        if (ignore) {
            ignored_[a] |= Layers::MaskOf(b);
            ignored_[b] |= Layers::MaskOf(a);
        } else {
            ignored_[a] &= ~Layers::MaskOf(b);
            ignored_[b] &= ~Layers::MaskOf(a);
        }
    }
    bool Ignored(int a, int b) const { return (ignored_[Normalise(a)] & Layers::MaskOf(Normalise(b))) != 0; }

private:
    static std::size_t Normalise(int layer) {
        return Layers::IsValid(layer) ? static_cast<std::size_t>(layer) : std::size_t{0};
    }
    std::array<LayerMask, Layers::Count> ignored_{};
};

} // namespace Engine
