#pragma once

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/Physics/Collider.h"
#include "HyperCasual/Ui/Instruction.h"

#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tarnwick {

class Level;

// The first minute of a fresh install: the layer's instruction overlay acts out the control scheme's
// gesture at a beam ahead of the hero until the player hooks something above the floor. It comes
// back when presses keep hooking the floor, and is never shown again once a level has been cleared
// (a preference of the game, so the layer's save record keeps its fields).
class InstructionHint : public Engine::Behaviour {
public:
    // The preference that records a first clear.
    static constexpr std::string_view doneKey = "instructionDone";

    Engine::Ref<Velkor::HyperCasual::Instruction> instruction;
    // Floor hooks in a row that bring the overlay back after it has left.
    std::int32_t floorHooksToReturn = 2;
    // Hook points lower than this (world y) count as the floor, whatever they hit.
    float floorHeight = 1.5f;

    // Called by the driver as each level starts: shows the overlay unless it has been learned, and
    // follows the level's hero's aims. `content` is what the level was made from (its template), none
    // for a level placed in the scene: a restart of the same content reuses the first search for a
    // beam instead of casting its rays again.
    void OnLevelStart(Level& level, const std::string& controlScheme,
                      const std::shared_ptr<const void>& content = nullptr);
    // The first clear ends the instruction for good: the flag is set in the preference store, and the
    // caller's save of the clear writes it.
    void OnLevelCleared();

    bool visible() const;
    bool done() const;

    void LateUpdate() override;

    template <class V>
    void Fields(V& v) {
        v("instruction", instruction);
        v("floorHooksToReturn", floorHooksToReturn);
        v("floorHeight", floorHeight);
    }

private:
    void OnHookAimed(const Engine::Collider* hit, glm::vec3 point);
    void Show();
    // A point under the ceiling ahead of the hero that the camera sees; none when there is none.
    // Searched again only once the hero has moved on: the search is a row of ray casts.
    std::optional<glm::vec3> BeamAhead();
    std::optional<glm::vec3> SearchBeamAhead();
    // The row of ceiling hits ahead of the hero as a level starts: the one its content gave last
    // time when it is the same content and the hero stands where it did, else cast afresh.
    const std::vector<std::optional<glm::vec3>>& StartRow(const glm::vec3& heroPosition);

    Engine::Ref<Engine::Transform> hero_;
    Velkor::HyperCasual::InstructionGesture gesture_ = Velkor::HyperCasual::InstructionGesture::Hold;
    // Set once the player hooked above the floor in this run; floor hooks since then.
    bool learned_ = false;
    std::int32_t floorHooksInARow_ = 0;
    // The last search: where the hero was and what it found.
    std::optional<glm::vec3> searchedFrom_;
    std::optional<glm::vec3> beam_;

    // Until the level's first physics step its geometry is where its content puts it, so the rays
    // cast from the hero's start meet the same things on every run of that content. The row of the
    // last content started is kept for its restarts; whatever differs (other content, the hero
    // elsewhere) casts afresh.
    struct StartHits {
        std::weak_ptr<const void> content;
        glm::vec3 heroPosition{0.0f};
        std::vector<std::optional<glm::vec3>> hits;
    };
    std::weak_ptr<const void> levelContent_;
    std::optional<std::int64_t> levelStartStep_; // the physics step count as the level started
    StartHits startRow_;
};

} // namespace Tarnwick
