#pragma once

#include "Engine/Assets/Template.h"
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Samples/Stacker/Game/Palette.h"
#include "Samples/Stacker/Game/StackLogic.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <vector>

namespace Engine {
class GameObject;
}

namespace Stacker {

// The stack and the block sliding over it, as scene objects under the tower's own object: a tall base,
// the blocks placed on it, the moving block and the pieces falling away. The scene driver decides when
// a run starts, a block appears and a block drops; the tower does the geometry (through Cut) and the
// objects, and slides the moving block in ManualUpdate.
class Tower : public Engine::Behaviour {
public:
    // Editor-set. Both templates are a unit cube the tower scales to the block; the piece template also
    // carries a FallingPiece.
    std::shared_ptr<const Engine::Template> blockPrefab;
    std::shared_ptr<const Engine::Template> piecePrefab;
    float blockHeight = 0.6f;
    glm::vec2 baseSize{3.0f, 3.0f};
    float baseDepth = 12.0f;
    // The moving block slides this far either side of the top block's centre.
    float slideRange = 4.5f;
    float perfectTolerance = 0.1f;
    // Sideways speed of a cut-off piece (units a second) and its spin (degrees a second).
    float pieceKick = 1.2f;
    float pieceSpin = 110.0f;

    template <class V>
    void Fields(V& v) {
        v("blockPrefab", blockPrefab);
        v("piecePrefab", piecePrefab);
        v("blockHeight", blockHeight);
        v("baseSize", baseSize);
        v("baseDepth", baseDepth);
        v("slideRange", slideRange);
        v("perfectTolerance", perfectTolerance);
        v("pieceKick", pieceKick);
        v("pieceSpin", pieceSpin);
    }

    // Clears every block and piece and builds a fresh base in the palette's colours.
    void Reset(const Palette& palette);
    // A new block over the top, across the axis the last one slid along, at `speed` units a second.
    void SpawnMoving(float speed);
    // Drops the moving block: the overlap stays as the new top, the rest falls. None without a moving block.
    std::optional<CutResult> Drop();
    // Slides the moving block by `dt` seconds.
    void ManualUpdate(float dt);

    // Blocks placed on the base in this run.
    std::int32_t placedCount() const { return static_cast<std::int32_t>(footprints_.size()) - 1; }
    // The top block (the base before anything is placed).
    const Footprint& top() const { return footprints_.back(); }
    // The moving block's footprint where it is now; none between blocks.
    std::optional<Footprint> moving() const;
    Axis axis() const { return axis_; }
    // Height of the top block's upper face.
    float topHeight() const { return static_cast<float>(placedCount()) * blockHeight; }

private:
    Engine::GameObject& Create(const Engine::Template& prefab, const Footprint& footprint, float bottom,
                               float height, const Engine::Color& color);
    void Place(Engine::GameObject& block, const Footprint& footprint, float bottom, float height);
    void Fall(const Footprint& piece, const Footprint& from, float bottom, const Engine::Color& color);

    Palette palette_;
    std::vector<Footprint> footprints_{Footprint{{0.0f, 0.0f}, {3.0f, 3.0f}}};
    std::vector<Engine::Ref<Engine::GameObject>> objects_;
    Engine::Ref<Engine::GameObject> moving_;
    Footprint movingFootprint_;
    Engine::Color movingColor_{1.0f};
    Axis axis_ = Axis::Z;
    float travel_ = 0.0f;
    float speed_ = 0.0f;
};

} // namespace Stacker
