#include "Engine/Assets/Template.h"
#include "Engine/Core/Scene.h"
#include "Game/Player.h"
#include "Game/PlayerCollision.h"

#include <algorithm>
#include <glm/gtx/quaternion.hpp>

namespace Tarnwick {

namespace {
bool Contains(const std::vector<Engine::Ref<Engine::Collider>>& list, const Engine::Collider& collider) {
    return std::any_of(list.begin(), list.end(), [&](const auto& entry) { return entry.get() == &collider; });
}

void Remove(std::vector<Engine::Ref<Engine::Collider>>& list, const Engine::Collider& collider) {
    std::erase_if(list, [&](const auto& entry) { return entry.get() == &collider; });
}
} // namespace

void Player::AttachCollisionHandler(Engine::Transform& parent) {
    // Depth first over every descendant of the root bone (not the root bone itself).
    const Engine::TransformList children = parent.children();
    for (Engine::Transform* child : children) {
        Engine::GameObject& object = child->gameObject();
        if (object.GetComponent<Engine::Rigidbody>() != nullptr &&
            object.GetComponent<Engine::Collider>() != nullptr) {
            // Strikes go to this hero for as long as it lives.
            object.AddComponent<PlayerCollision>().SetCrashReport(
                [self = Engine::Ref<Player>(this)](Engine::Collider& other, glm::vec3 point,
                                                   glm::vec3 normal) {
                    if (self) {
                        self->HandleCrash(other, point, normal);
                    }
                });
        }
        AttachCollisionHandler(*child);
    }
}

void Player::HandleCrash(Engine::Collider& otherCol, glm::vec3 point, glm::vec3 normal) {
    // The same collider struck again with no other crash in between counts once; a caught hero
    // coasting into the scenery after the clear crashes no more.
    if (caught_ || lastCollided_.get() == &otherCol) {
        return;
    }
    lastCollided_ = otherCol;
    ++crashCount_;
    if (onCrash_) {
        onCrash_();
    }
    const glm::vec3 up = normal;
    SpawnEffect(crashEffects_, CrashEffectPrefab, point + normal * 0.5f, LevelTransform(), &up);
    if (!CrashClips.empty()) {
        const auto index = scene().random().Range(0, static_cast<std::int32_t>(CrashClips.size()));
        PlayOneShot(CrashAudioSource.get(), CrashClips[static_cast<std::size_t>(index)]);
    }
    // A struck object is no near miss.
    Remove(proximityColliders_, otherCol);
}

void Player::HandleProximityEnter(Engine::Collider& otherCol) {
    if (nearMissAb != "On" || Contains(proximityColliders_, otherCol)) {
        return;
    }
    std::erase_if(proximityColliders_, [](const auto& entry) { return !entry; });
    proximityColliders_.emplace_back(otherCol);
}

void Player::HandleProximityExit(Engine::Collider& otherCol, std::int32_t velocityLevel,
                                 glm::vec3 overlapPoint) {
    if (!Contains(proximityColliders_, otherCol) || nearMissAb != "On") {
        return;
    }
    Remove(proximityColliders_, otherCol);
    ++nearMissCount_;
    const std::string& name = otherCol.gameObject().name();
    scene().log().Info("Near Miss:" + name);
    if (velocityLevel >= 0 && static_cast<std::size_t>(velocityLevel) < NearMissClips.size()) {
        PlayOneShot(NearMissAudioSource.get(), NearMissClips[static_cast<std::size_t>(velocityLevel)]);
    }
    // Passing through the goal sounds like a near miss but shows nothing.
    if (name != "Goal") {
        SpawnEffect(nearMissEffects_, NearMissEffectPrefab, overlapPoint + glm::vec3(0.0f, 0.2f, 0.0f),
                    NearMissTransform.get(), nullptr);
    }
}

void Player::PrepareEffects() {
    crashEffects_.Prepare(scene(), CrashEffectPrefab, LevelTransform(), CrashEffectsAtOnce);
    nearMissEffects_.Prepare(scene(), NearMissEffectPrefab, LevelTransform(), NearMissEffectsAtOnce);
}

void Player::SpawnEffect(EffectPool& pool, const std::shared_ptr<const Engine::Template>& prefab,
                         glm::vec3 position, Engine::Transform* parent, const glm::vec3* upAxis) {
    if (prefab == nullptr) {
        return;
    }
    if (pool.prefab() != prefab) {
        // A template set after the start: a pool of its own, filled by use.
        pool.Prepare(scene(), prefab, LevelTransform(), 0);
    }
    Engine::GameObject* effect = pool.Spawn(position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), parent);
    if (effect != nullptr && upAxis != nullptr && glm::length(*upAxis) > 0.0f) {
        effect->transform().SetRotation(glm::rotation(glm::vec3(0.0f, 1.0f, 0.0f), glm::normalize(*upAxis)));
    }
}

} // namespace Tarnwick
