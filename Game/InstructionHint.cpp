#include "Game/InstructionHint.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Scene.h"
#include "Engine/Physics/Layers.h"
#include "Engine/Physics/PhysicsWorld.h"
#include "Engine/Platform/Screen.h"
#include "Engine/Render/Components/Camera.h"
#include "Engine/Storage/PreferenceStore.h"
#include "Game/Level.h"
#include "Game/Player.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace Tarnwick {

namespace {
// The tap scheme's A/B group; every other scheme holds.
constexpr std::string_view tapScheme = "AnywhereHybrid";
// Where beams are looked for: this far ahead of the hero, upwards from its height, in steps finer
// than a beam is thick.
constexpr float firstLook = 8.0f;
constexpr float lookStep = 1.0f;
constexpr float lastLook = 100.0f;
constexpr float ceilingRange = 80.0f;
constexpr float researchDistance = 1.0f;
// The fingertip stays inside this band of the screen height, clear of the line and the edge.
constexpr float lowestPoint = 0.35f;
constexpr float highestPoint = 0.85f;

constexpr std::size_t lookSteps = static_cast<std::size_t>((lastLook - firstLook) / lookStep) + 1;

Engine::PreferenceStore* PreferencesOf(const Engine::Scene& scene) {
    return scene.FindService<Engine::PreferenceStore>();
}

float LookAhead(std::size_t step) {
    return firstLook + static_cast<float>(step) * lookStep;
}

Engine::LayerMask CeilingMask() {
    return ~Engine::Layers::GetMask("Player", "HookPoint");
}

// What the ray up to the ceiling `ahead` metres in front of the hero meets.
std::optional<glm::vec3> CeilingAhead(Engine::PhysicsWorld& physics, Engine::LayerMask mask,
                                      const glm::vec3& heroPosition, float ahead) {
    const glm::vec3 from(0.0f, heroPosition.y + 1.0f, heroPosition.z + ahead);
    const auto hit = physics.Raycast(from, glm::vec3(0.0f, 1.0f, 0.0f), ceilingRange, mask,
                                     Engine::QueryTriggerInteraction::Ignore);
    return hit ? std::optional<glm::vec3>(hit->point) : std::nullopt;
}

// Walks the row of ceiling hits ahead of the hero, nearest first (`hitAt(step, ahead)`): the nearest
// the camera sees below the band's top, else the farthest it sees at all.
template <class HitAt>
std::optional<glm::vec3> NearestBeamInView(const Engine::Camera& camera, const HitAt& hitAt) {
    const float height = static_cast<float>(camera.pixelHeight());
    std::optional<glm::vec3> lastSeen;
    for (std::size_t step = 0; step < lookSteps; ++step) {
        const std::optional<glm::vec3> hit = hitAt(step, LookAhead(step));
        if (!hit) {
            continue;
        }
        const glm::vec3 projected = camera.WorldToScreenPoint(*hit);
        if (projected.z <= 0.0f) {
            continue;
        }
        lastSeen = hit;
        if (projected.y <= highestPoint * height) {
            return hit; // the nearest beam in view
        }
    }
    return lastSeen;
}
} // namespace

bool InstructionHint::done() const {
    const auto* preferences = PreferencesOf(scene());
    return preferences != nullptr && preferences->GetInt(doneKey, 0) != 0;
}

bool InstructionHint::visible() const {
    const auto* overlay = instruction.get();
    return overlay != nullptr && overlay->visible();
}

void InstructionHint::OnLevelStart(Level& level, const std::string& controlScheme,
                                   const std::shared_ptr<const void>& content) {
    gesture_ = controlScheme == tapScheme ? Velkor::HyperCasual::InstructionGesture::Tap
                                          : Velkor::HyperCasual::InstructionGesture::Hold;
    floorHooksInARow_ = 0;
    Player* hero = level.Player();
    hero_ = hero != nullptr ? hero->RootBone : Engine::Ref<Engine::Transform>();
    searchedFrom_.reset();
    levelContent_ = content;
    levelStartStep_ = Engine::PhysicsWorld::Of(scene()).stepCount();
    if (done()) {
        if (auto* overlay = instruction.get()) {
            overlay->Hide();
        }
        return;
    }
    if (hero != nullptr) {
        hero->OnHookAimed = [self = Engine::Ref<InstructionHint>(this)](const Engine::Collider* hit,
                                                                        glm::vec3 point) {
            if (self) {
                self->OnHookAimed(hit, point);
            }
        };
    }
    if (!learned_) {
        Show();
    }
}

void InstructionHint::OnLevelCleared() {
    if (auto* overlay = instruction.get()) {
        overlay->Hide();
    }
    if (auto* preferences = PreferencesOf(scene()); preferences != nullptr && !done()) {
        // The driver commits the clear (the next level index) right after this: the flag goes with it.
        preferences->SetInt(doneKey, 1);
    }
}

void InstructionHint::OnHookAimed(const Engine::Collider* hit, glm::vec3 point) {
    if (done()) {
        return;
    }
    if (hit == nullptr) {
        return; // the open sky neither teaches nor misleads
    }
    const bool floor = hit->gameObject().name() == "Ground" || point.y < floorHeight;
    if (!floor) {
        learned_ = true;
        floorHooksInARow_ = 0;
        if (auto* overlay = instruction.get()) {
            overlay->Hide();
        }
        return;
    }
    ++floorHooksInARow_;
    if (learned_ && floorHooksInARow_ >= floorHooksToReturn) {
        learned_ = false;
        Show();
    }
}

void InstructionHint::Show() {
    auto* overlay = instruction.get();
    if (overlay == nullptr) {
        return;
    }
    overlay->Show(gesture_);
    LateUpdate();
}

void InstructionHint::LateUpdate() {
    auto* overlay = instruction.get();
    if (overlay == nullptr || !overlay->visible()) {
        return;
    }
    const auto* screen = scene().FindService<Engine::Screen>();
    const glm::vec2 size = screen != nullptr ? glm::vec2(static_cast<float>(screen->width()),
                                                         static_cast<float>(screen->height()))
                                             : glm::vec2(1080.0f, 2400.0f);
    glm::vec2 shown = overlay->defaultPoint * size;
    const Engine::Camera* camera = Engine::Camera::main(scene());
    if (const auto beam = BeamAhead(); beam && camera != nullptr) {
        // The hero aims a twentieth of the screen above the finger: the finger goes that far below.
        const glm::vec3 projected = camera->WorldToScreenPoint(*beam);
        shown =
            glm::vec2(std::clamp(projected.x, 0.15f * size.x, 0.85f * size.x),
                      std::clamp(projected.y - size.y / 20.0f, lowestPoint * size.y, highestPoint * size.y));
    }
    overlay->PointAt(shown);
}

std::optional<glm::vec3> InstructionHint::BeamAhead() {
    const Engine::Transform* hero = hero_.get();
    if (hero == nullptr) {
        return std::nullopt;
    }
    if (!searchedFrom_ || glm::distance(*searchedFrom_, hero->position()) > researchDistance) {
        searchedFrom_ = hero->position();
        beam_ = SearchBeamAhead();
    }
    return beam_;
}

std::optional<glm::vec3> InstructionHint::SearchBeamAhead() {
    const Engine::Transform* hero = hero_.get();
    const Engine::Camera* camera = Engine::Camera::main(scene());
    if (hero == nullptr || camera == nullptr) {
        return std::nullopt;
    }
    const glm::vec3 heroPosition = hero->position();
    auto& physics = Engine::PhysicsWorld::Of(scene());
    if (levelStartStep_ == physics.stepCount()) {
        const auto& row = StartRow(heroPosition);
        return NearestBeamInView(*camera, [&row](std::size_t step, float) { return row[step]; });
    }
    const Engine::LayerMask mask = CeilingMask();
    return NearestBeamInView(
        *camera, [&](std::size_t, float ahead) { return CeilingAhead(physics, mask, heroPosition, ahead); });
}

const std::vector<std::optional<glm::vec3>>& InstructionHint::StartRow(const glm::vec3& heroPosition) {
    const std::shared_ptr<const void> content = levelContent_.lock();
    if (content == nullptr || startRow_.content.lock() != content || startRow_.heroPosition != heroPosition) {
        // The whole row, not up to the first beam in view: a later start may look through another
        // camera placement.
        auto& physics = Engine::PhysicsWorld::Of(scene());
        const Engine::LayerMask mask = CeilingMask();
        startRow_.hits.clear();
        for (std::size_t step = 0; step < lookSteps; ++step) {
            startRow_.hits.push_back(CeilingAhead(physics, mask, heroPosition, LookAhead(step)));
        }
        startRow_.content = content;
        startRow_.heroPosition = heroPosition;
    }
    return startRow_.hits;
}

} // namespace Tarnwick
