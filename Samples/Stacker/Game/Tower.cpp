/*
 * Keeps the stack as a list of footprints and makes the scene objects follow it. Entry 0 is the
 * base, so the list is never empty and the top, its height and the placed count all come from it.
 * Reset opens a run, SpawnMoving adds a block, ManualUpdate slides it and Drop settles it, after
 * which SpawnMoving can add another.
 */
#include "Samples/Stacker/Game/Tower.h"

#include "Engine/Core/Scene.h"
#include "Engine/Render/Components/MeshRenderer.h"
#include "Samples/Stacker/Game/FallingPiece.h"

#include <stdexcept>

namespace Stacker {

void Tower::Reset(const Palette& palette) {
    if (!blockPrefab || !piecePrefab) {
        throw std::logic_error("Tower: blockPrefab and piecePrefab must be set");
    }
    palette_ = palette;
    // Everything the tower made hangs under it: placed blocks, the moving one and falling pieces.
    for (Engine::Transform* child : transform().children()) {
        scene().Destroy(child->gameObject());
    }
    objects_.clear();
    moving_.Reset();
    footprints_.assign(1, Footprint{{0.0f, 0.0f}, baseSize});
    // SpawnMoving switches the axis first, so the first block slides along X.
    axis_ = Axis::Z;
    // The base reaches from -baseDepth up to 0, where topHeight() starts.
    objects_.emplace_back(&Create(*blockPrefab, footprints_[0], -baseDepth, baseDepth, palette_.Base()));
}

void Tower::SpawnMoving(float speed) {
    if (moving_) {
        return;
    }
    // The axis flips for each block and the starting side every two: with 0 or 1 placed it starts
    // at -slideRange, with 2 or 3 at +slideRange.
    axis_ = Other(axis_);
    speed_ = speed;
    // Every other pair of blocks comes in from the far side.
    travel_ = (placedCount() / 2) % 2 == 0 ? 0.0f : 2.0f * slideRange;
    movingFootprint_ = top();
    movingColor_ = palette_.Block(placedCount() + 1);
    const int i = Footprint::Index(axis_);
    movingFootprint_.center[i] = top().center[i] + SlideOffset(travel_, slideRange);
    moving_ = &Create(*blockPrefab, movingFootprint_, topHeight(), blockHeight, movingColor_);
}

std::optional<Footprint> Tower::moving() const {
    if (!moving_) {
        return std::nullopt;
    }
    return movingFootprint_;
}

void Tower::ManualUpdate(float dt) {
    Engine::GameObject* block = moving_.get();
    if (block == nullptr) {
        return;
    }
    travel_ += speed_ * dt;
    const int i = Footprint::Index(axis_);
    movingFootprint_.center[i] = top().center[i] + SlideOffset(travel_, slideRange);
    Place(*block, movingFootprint_, topHeight(), blockHeight);
}

std::optional<CutResult> Tower::Drop() {
    Engine::GameObject* block = moving_.get();
    if (block == nullptr) {
        return std::nullopt;
    }
    // Read before the push below, which raises topHeight() by one block; the pieces must start at
    // the old level.
    const float bottom = topHeight();
    CutResult result = Cut(top(), movingFootprint_, axis_, perfectTolerance);
    if (result.placed) {
        Place(*block, result.kept, bottom, blockHeight);
        footprints_.push_back(result.kept);
        // The moving object itself, resized to the kept part, becomes the placed block.
        objects_.emplace_back(block);
    } else {
        scene().Destroy(*block);
    }
    for (const Footprint& piece : result.fallen) {
        Fall(piece, result.placed ? result.kept : top(), bottom, movingColor_);
    }
    moving_.Reset();
    return result;
}

Engine::GameObject& Tower::Create(const Engine::Template& prefab, const Footprint& footprint, float bottom,
                                  float height, const Engine::Color& color) {
    Engine::GameObject& block = scene().Instantiate(prefab, &transform());
    Place(block, footprint, bottom, height);
    if (auto* renderer = block.GetComponent<Engine::MeshRenderer>()) {
        renderer->material().SetColor(color);
    }
    return block;
}

void Tower::Place(Engine::GameObject& block, const Footprint& footprint, float bottom, float height) {
    // The position is the cube's centre, hence half the height; the footprint's second coordinate
    // is z.
    block.transform().SetLocalPosition({footprint.center.x, bottom + height * 0.5f, footprint.center.y});
    block.transform().SetLocalScale({footprint.size.x, height, footprint.size.y});
}

void Tower::Fall(const Footprint& piece, const Footprint& from, float bottom, const Engine::Color& color) {
    Engine::GameObject& object = Create(*piecePrefab, piece, bottom, blockHeight, color);
    auto* falling = object.GetComponent<FallingPiece>();
    if (falling == nullptr) {
        return;
    }
    // Away from what stays, tipping over its outer edge.
    const int i = Footprint::Index(axis_);
    // A piece centred at 1.75 beside a kept part at 0.25 goes toward plus; equal centres do too.
    const float outward = piece.center[i] >= from.center[i] ? 1.0f : -1.0f;
    glm::vec3 velocity(0.0f, 0.5f, 0.0f);
    glm::vec3 spin(0.0f);
    if (axis_ == Axis::X) {
        velocity.x = outward * pieceKick;
        // The signs differ by axis: a positive turn about z tips the top toward -x, while one
        // about x tips it toward +z.
        spin.z = -outward * pieceSpin;
    } else {
        velocity.z = outward * pieceKick;
        spin.x = outward * pieceSpin;
    }
    falling->Launch(velocity, spin);
}

} // namespace Stacker
