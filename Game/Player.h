#pragma once

#include "Engine/Assets/Template.h"
#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Transform.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Render/Components/Camera.h"
#include "Engine/Render/Components/MeshRenderer.h"
#include "Engine/Render/Components/ParticleSystem.h"
#include "Engine/Render/Components/Rope.h"
#include "Engine/Render/Components/RopeMesh.h"
#include "Engine/Render/Components/SurfaceRenderer.h"
#include "Game/EffectPool.h"
#include "Game/HeroSettings.h"
#include "HyperCasual/Sound/EffectPlayer.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Tarnwick {

// The hero: a rig of rigid bodies under a root bone with a grappling hook in each hand. A press
// throws the current side's hook at a point freshly aimed under the finger; while it holds, a spring
// force pulls that hand towards the point; a release draws the hook back, and every release swaps
// the side of the next throw. The level starts it with the game's settings and feeds it every frame
// and every physics step.
//
// The class is split by concern: Player.cpp (start, frame and step, the hook cycle),
// PlayerTargeting.cpp (aiming), PlayerMotion.cpp (steering, trails, speed lines) and
// PlayerContacts.cpp (crashes and near misses), PlayerCatch.cpp (the stop after the clear).
class Player : public Engine::Behaviour {
public:
    // One hand's hook, wired up by the content.
    struct GrapplingHook {
        Engine::Ref<Engine::Rope> Rope;
        Engine::Ref<Engine::Rigidbody> PullRb;
        Engine::Ref<Engine::MeshRenderer> Renderer;
        Engine::Ref<Engine::RopeMesh> RopeMesh;
        // The hook point aimed at and held; none until the first aim, never cleared afterwards.
        Engine::Ref<Engine::Transform> NextTarget;
        Engine::Ref<Engine::Transform> HookStart;
        Engine::Ref<Engine::Transform> HookEnd;
        Engine::Ref<Engine::AudioSource> AudioSource;
        Engine::Ref<Engine::AudioSource> LoopAudioSource;
        Engine::Ref<Engine::GameObject> PropelEffect;
        // The jet loop as it plays, on the sound manager or on LoopAudioSource.
        Velkor::HyperCasual::LoopedEffect JetLoop;
        // The hook point this hand owns, made from the template as the level starts: every aim of
        // the hand moves it instead of making another one.
        Engine::Ref<Engine::Transform> ownHookPoint;

        template <class V>
        void Fields(V& v) {
            v("Rope", Rope);
            v("PullRb", PullRb);
            v("Renderer", Renderer);
            v("RopeMesh", RopeMesh);
            v("NextTarget", NextTarget);
            v("HookStart", HookStart);
            v("HookEnd", HookEnd);
            v("AudioSource", AudioSource);
            v("LoopAudioSource", LoopAudioSource);
            v("PropelEffect", PropelEffect);
        }
    };

    static constexpr float PullDelay = 0.3f;     // throw time before the full pull
    static constexpr float RetractDelay = 0.15f; // time the hook takes to come back
    // Finger travel (in screen short sides) below which the rocket variant's jet stays off.
    static constexpr float JetDeadZone = 0.08f;

    using Clip = std::shared_ptr<const Engine::AudioClip>;

    // --- set by the content ---
    float hookSpeed = 1.0f;
    GrapplingHook Left;
    GrapplingHook Right;
    bool isLeftHook = true;
    Engine::Ref<Engine::Transform> RootBone;
    std::vector<Engine::Ref<Engine::Transform>> TrailsSimple;
    std::vector<Engine::Ref<Engine::Transform>> TrailsBold;
    Clip HookThrowClip;
    Clip HookClutchClip;
    Clip HookRetractClip;
    std::shared_ptr<const Engine::Template> CrashEffectPrefab;
    Engine::Ref<Engine::AudioSource> CrashAudioSource;
    std::vector<Clip> CrashClips;
    Clip JetPropelClip;
    Engine::Ref<Engine::Transform> NearMissTransform;
    std::vector<Clip> NearMissClips;
    Engine::Ref<Engine::AudioSource> NearMissAudioSource;
    std::shared_ptr<const Engine::Template> NearMissEffectPrefab;

    // --- state ---
    // The hook in use: Left, Right or none until the first press (the tap scheme starts with Right).
    GrapplingHook* CurrentHook = nullptr;
    bool currentPointerState = false;
    bool lastPointerState = false;
    glm::vec2 firstTapPos{0.0f};
    glm::vec2 currentTapPos{0.0f};
    std::string controlSchemeAb;
    std::string effectAb;
    std::string speedEffectAb;
    std::string horizontalMoveAb;
    std::string nearMissAb;
    bool isRetractSoundPlayed = false;

    // Every sound the hero plays goes through here first (for haptics, tests and the autoplay log).
    std::function<void(const Engine::AudioClip& clip)> OnSoundPlayed;
    // Every aim of a hook: the collider the ray met (null in the open) and where the hook point went.
    std::function<void(const Engine::Collider* hit, glm::vec3 point)> OnHookAimed;

    // Called once by the level as it starts. `level` is the level's root: flying hook ends and crash
    // effects go under it; `hookPoints` is where the hook points made by aiming go (none: the
    // scene's top level).
    void ManualStart(const HeroSettings& settings, Engine::Transform& level,
                     Engine::Ref<Engine::Transform> hookPoints);
    // pointerPos in screen pixels (origin bottom-left), pointerNormalized divided by the shorter side.
    void ManualUpdate(float deltaTime, bool pointerDown, glm::vec2 pointerPos, glm::vec2 pointerNormalized);
    void ManualFixedUpdate(float deltaTime, bool pointerDown, glm::vec2 pointer);

    GrapplingHook& OtherHook() { return CurrentHook == &Left ? Right : Left; }

    // Reports of the rig's contact relays.
    void HandleCrash(Engine::Collider& otherCol, glm::vec3 point, glm::vec3 normal);
    void HandleProximityEnter(Engine::Collider& otherCol);
    void HandleProximityExit(Engine::Collider& otherCol, std::int32_t velocityLevel, glm::vec3 overlapPoint);

    // Stops the hero once its level is cleared: every body of the rig takes strong drag and no
    // gravity, the hooks pull no more, and strikes no longer count as crashes (PlayerCatch.cpp).
    void Catch();
    bool Caught() const { return caught_; }

    // Crashes and near misses in this level so far, for the autoplay report.
    std::int32_t CrashCount() const { return crashCount_; }
    std::int32_t NearMissCount() const { return nearMissCount_; }

    // Read-only views of the hook cycle's timers and contact lists.
    float hookThrowTimer() const { return hookThrowTimer_; }
    float hookRetractTimer() const { return hookRetractTimer_; }
    float hookTapTimer() const { return hookTapTimer_; }
    bool isHookPulled() const { return isHookPulled_; }
    const Engine::Ref<Engine::Collider>& lastCollided() const { return lastCollided_; }
    const std::vector<Engine::Ref<Engine::Collider>>& proximityColliders() const {
        return proximityColliders_;
    }

    template <class V>
    void Fields(V& v) {
        v("hookSpeed", hookSpeed);
        v("Left", Left);
        v("Right", Right);
        v("isLeftHook", isLeftHook);
        v("RootBone", RootBone);
        v("TrailsSimple", TrailsSimple);
        v("TrailsBold", TrailsBold);
        v("HookThrowClip", HookThrowClip);
        v("HookClutchClip", HookClutchClip);
        v("HookRetractClip", HookRetractClip);
        v("CrashEffectPrefab", CrashEffectPrefab);
        v("CrashAudioSource", CrashAudioSource);
        v("CrashClips", CrashClips);
        v("JetPropelClip", JetPropelClip);
        v("NearMissTransform", NearMissTransform);
        v("NearMissClips", NearMissClips);
        v("NearMissAudioSource", NearMissAudioSource);
        v("NearMissEffectPrefab", NearMissEffectPrefab);
    }

private:
    // The hook cycle (Player.cpp).
    void UpdateHoldScheme(float deltaTime, bool pointerDown, glm::vec2 pointerPos,
                          glm::vec2 pointerNormalized);
    void UpdateTapScheme(float deltaTime, bool pointerDown, glm::vec2 pointerPos,
                         glm::vec2 pointerNormalized);
    void ReleaseTail();
    void InitializeHook(GrapplingHook& hook);
    void SwitchHook();
    void ThrowHook(GrapplingHook& hook);
    void PullHook(GrapplingHook* hook, float dt, bool isPullTime);
    void RetractHook(GrapplingHook& hook);
    bool IsTapScheme() const;
    // Plays `clip` once on `source` at a slightly varied pitch, as every hook sound does.
    void PlayHookSound(GrapplingHook& hook, const Clip& clip);
    void PlayOneShot(Engine::AudioSource* source, const Clip& clip, float pitch = 1.0f);
    // Loads every clip the hero plays as the level starts, so no sound loads in play.
    void PreloadSounds();
    // The level's transform, or none (then created objects go to the scene's top level).
    Engine::Transform* LevelTransform() const;

    // The start pose (PlayerStartPose.cpp): the rig stands still and upright until the first press.
    void HoldStartPose();
    void ReleaseStartPose();

    // Aiming (PlayerTargeting.cpp).
    void MakeHookPoints();
    void RaycastHookTarget(GrapplingHook& hook, glm::vec2 pointerPos);

    // Steering and effects (PlayerMotion.cpp).
    void SetUpEffects(const HeroSettings& settings);
    void AdjustHorizontal(float dt);
    void AdjustTrail();
    void AdjustSpeedParticle();

    // Crashes and near misses (PlayerContacts.cpp).
    void AttachCollisionHandler(Engine::Transform& parent);
    // The effects' pools, filled as the level starts with what the shipped levels show at once at
    // most (a busier stretch makes more copies, which the pools keep).
    static constexpr std::size_t CrashEffectsAtOnce = 3;
    static constexpr std::size_t NearMissEffectsAtOnce = 3;
    // Objects that join the level's children in play: both hook ends and the effects at once.
    static constexpr std::size_t childrenAddedInPlay = 2 + CrashEffectsAtOnce + NearMissEffectsAtOnce;
    void PrepareEffects();
    void SpawnEffect(EffectPool& pool, const std::shared_ptr<const Engine::Template>& prefab,
                     glm::vec3 position, Engine::Transform* parent, const glm::vec3* upAxis);

    // From ManualStart: the level's root (for flying hook ends and crash effects), the parent of the
    // hook points made by aiming and the template they are made from.
    Engine::Ref<Engine::Transform> level_;
    Engine::Ref<Engine::Transform> hookPoints_;
    std::shared_ptr<const Engine::Template> hookPointPrefab_;
    EffectPool crashEffects_;
    EffectPool nearMissEffects_;
    std::function<void()> onHookCaught_;
    std::function<void()> onCrash_;
    float hookThrowTimer_ = 0.0f;
    float hookRetractTimer_ = 0.0f;
    float hookTapTimer_ = 0.0f;
    Engine::Ref<Engine::Camera> mainCamera_;
    Engine::Ref<Engine::Collider> lastCollided_;
    Engine::Ref<Engine::ParticleSystem> speedEffect_;
    bool isHookPulled_ = false;
    // The bold trails' renderers, in list order; each one's material() is its own instance.
    std::vector<Engine::Ref<Engine::SurfaceRenderer>> trailMats_;
    Engine::Ref<Engine::Rigidbody> rootRb_;
    float minRootVelocity_ = 25.0f;
    float maxRootVelocity_ = 250.0f;
    float minRootVelParticle_ = 35.0f;
    float maxRootVelParticle_ = 100.0f;
    std::vector<Engine::Ref<Engine::Collider>> proximityColliders_;
    std::int32_t crashCount_ = 0;
    std::int32_t nearMissCount_ = 0;
    bool caught_ = false;
    // The root's own constraints while the start pose holds it upright.
    std::optional<Engine::RigidbodyConstraints> startConstraints_;
};

} // namespace Tarnwick
