/*
 * Runs the hero's two grappling hooks from pointer input. ManualStart takes the level and settings
 * and hides both hooks; after that ManualUpdate turns each frame's pointer state into timers and
 * moves the hook ends, while ManualFixedUpdate applies the pull in physics steps. Both work on
 * CurrentHook and on hookThrowTimer_, which decides when the weak tug becomes a full pull. The two
 * control schemes differ at the release: one retracts at once, the other lets a short tap go on
 * pulling until a second after the press.
 */
#include "Game/Player.h"

#include "Engine/Core/Scene.h"
#include "Game/HookPoint.h"

#include <algorithm>
#include <utility>

namespace Tarnwick {

namespace {
constexpr const char* TapScheme = "AnywhereHybrid";

void ShowIndicator(const Engine::Ref<Engine::Transform>& target, bool value) {
    if (!target) {
        return;
    }
    if (auto* point = target->gameObject().GetComponent<HookPoint>()) {
        point->ToggleIndicator(value);
    }
}

void SetRendererEnabled(const Engine::Ref<Engine::MeshRenderer>& renderer, bool value) {
    if (renderer) {
        renderer->SetEnabled(value);
    }
}

void SetRopeMeshEnabled(const Engine::Ref<Engine::RopeMesh>& mesh, bool value) {
    if (mesh) {
        mesh->SetEnabled(value);
    }
}

// Back in the hand: under the rest transform's parent, keeping the world placement it has now.
void ReturnEndToHand(Player::GrapplingHook& hook) {
    if (hook.HookEnd && hook.HookStart) {
        hook.HookEnd->SetParent(hook.HookStart->parent(), true);
    }
}
} // namespace

void Player::ManualStart(const HeroSettings& settings, Engine::Transform& level,
                         Engine::Ref<Engine::Transform> hookPoints) {
    level_ = level;
    hookPoints_ = std::move(hookPoints);
    hookPointPrefab_ = settings.hookPointPrefab;
    MakeHookPoints();
    PrepareEffects();
    // The hands' hook ends fly under the level, and effects land there too.
    level.ReserveChildren(level.childCount() + childrenAddedInPlay);
    PreloadSounds();
    onHookCaught_ = settings.onHookCaught;
    onCrash_ = settings.onCrash;
    InitializeHook(Left);
    InitializeHook(Right);
    mainCamera_ = Engine::Camera::main(scene());
    rootRb_ = RootBone ? RootBone->gameObject().GetComponent<Engine::Rigidbody>() : nullptr;
    // Must be stored before IsTapScheme() is asked, since that compares this very string.
    controlSchemeAb = settings.controlScheme;
    if (IsTapScheme()) {
        CurrentHook = &Right;
    }
    SetUpEffects(settings);
    horizontalMoveAb = settings.horizontalMove;
    nearMissAb = settings.nearMiss;
    if (RootBone) {
        AttachCollisionHandler(*RootBone);
    }
    HoldStartPose();
}

void Player::PreloadSounds() {
    for (const Clip* clip : {&HookThrowClip, &HookClutchClip, &HookRetractClip, &JetPropelClip}) {
        Velkor::HyperCasual::EffectPlayer::Preload(*clip);
    }
    for (const std::vector<Clip>* clips : {&CrashClips, &NearMissClips}) {
        for (const Clip& clip : *clips) {
            Velkor::HyperCasual::EffectPlayer::Preload(clip);
        }
    }
}

void Player::ManualUpdate(float deltaTime, bool pointerDown, glm::vec2 pointerPos,
                          glm::vec2 pointerNormalized) {
    // Set before the scheme runs: ThrowHook compares it with lastPointerState to find the first
    // frame of a press.
    currentPointerState = pointerDown;
    if (pointerDown) {
        ReleaseStartPose();
    }
    if (IsTapScheme()) {
        UpdateTapScheme(deltaTime, pointerDown, pointerPos, pointerNormalized);
    } else {
        UpdateHoldScheme(deltaTime, pointerDown, pointerPos, pointerNormalized);
    }
    if (effectAb == "TrailsBoldAdaptive") {
        AdjustTrail();
    }
    if (speedEffectAb == "ParticleOn" || speedEffectAb == "ParticleFew") {
        AdjustSpeedParticle();
    }
}

// Throws while the pointer is held and retracts while it is not. The hand changes on the first
// frame after a release, so successive presses alternate between left and right.
void Player::UpdateHoldScheme(float deltaTime, bool pointerDown, glm::vec2 pointerPos,
                              glm::vec2 pointerNormalized) {
    if (pointerDown) {
        hookThrowTimer_ += deltaTime;
        hookRetractTimer_ = 0.0f;
        CurrentHook = isLeftHook ? &Left : &Right;
        if (!lastPointerState) {
            // The target is sought only on the first frame of a press; dragging afterwards changes
            // currentTapPos but not what the hook flies to.
            RaycastHookTarget(*CurrentHook, pointerPos);
            firstTapPos = pointerNormalized;
        }
        currentTapPos = pointerNormalized;
        ThrowHook(*CurrentHook);
        // Set after ThrowHook, which still needs the old value to know that the press has just
        // begun.
        lastPointerState = true;
        return;
    }
    if (CurrentHook != nullptr) {
        RetractHook(*CurrentHook); // with the retract time as it was before this frame
    }
    hookThrowTimer_ = 0.0f;
    hookRetractTimer_ += deltaTime;
    if (lastPointerState) {
        // CurrentHook keeps pointing at the hook just released until the next press, so the
        // retraction goes on with the right one although the side has already flipped.
        isLeftHook = !isLeftHook;
    }
    ReleaseTail();
}

// Timers here count from the press, not from the release. A tap let go after 0.3 s still throws
// for another 0.7 s; a press held for 1.5 s starts to retract on its first released frame.
void Player::UpdateTapScheme(float deltaTime, bool pointerDown, glm::vec2 pointerPos,
                             glm::vec2 pointerNormalized) {
    if (pointerDown) {
        RetractHook(OtherHook());
        CurrentHook = isLeftHook ? &Left : &Right;
        if (!lastPointerState) {
            RaycastHookTarget(*CurrentHook, pointerPos);
            hookThrowTimer_ = 0.0f;
            hookTapTimer_ = 0.0f;
            hookRetractTimer_ = 0.0f;
            firstTapPos = pointerNormalized;
            isRetractSoundPlayed = false;
        }
        hookTapTimer_ += deltaTime;
        hookThrowTimer_ += deltaTime;
        currentTapPos = pointerNormalized;
        ThrowHook(*CurrentHook);
        lastPointerState = true;
        return;
    }
    hookThrowTimer_ += deltaTime;
    hookTapTimer_ += deltaTime;
    // A short tap keeps the hook flying and holding until a second after the press.
    if (hookTapTimer_ < 1.0f) {
        hookRetractTimer_ = 0.0f;
        if (CurrentHook != nullptr) {
            ThrowHook(*CurrentHook);
        }
    } else if (CurrentHook != nullptr) {
        // Advanced before the call, so the first retracting frame already has a time above zero,
        // which RetractHook waits for before it plays the sound.
        hookRetractTimer_ += deltaTime;
        RetractHook(*CurrentHook);
    }
    if (lastPointerState) {
        isLeftHook = !isLeftHook;
    }
    ReleaseTail();
}

// Closes a frame without a press: both jets go quiet. It has to come last, because clearing
// lastPointerState earlier would hide the release from the side flip and from the retract sound.
void Player::ReleaseTail() {
    lastPointerState = false;
    for (GrapplingHook* hook : {&Left, &Right}) {
        if (hook->PropelEffect) {
            hook->PropelEffect->SetActive(false);
        }
        hook->JetLoop.Stop();
    }
}

void Player::ManualFixedUpdate(float deltaTime, bool pointerDown, glm::vec2 /*pointer*/) {
    if (caught_) {
        return;
    }
    // The same one-second limit as in UpdateTapScheme, so the pull lasts as long as the hook is
    // kept out after a tap.
    if (pointerDown || (IsTapScheme() && hookTapTimer_ < 1.0f)) {
        PullHook(CurrentHook, deltaTime, hookThrowTimer_ > PullDelay);
        AdjustHorizontal(deltaTime);
    }
}

void Player::InitializeHook(GrapplingHook& hook) {
    SetRendererEnabled(hook.Renderer, false);
    SetRopeMeshEnabled(hook.RopeMesh, false);
    if (hook.PropelEffect) {
        hook.PropelEffect->SetActive(false);
    }
    hook.JetLoop.Stop();
}

// Leaves only the current hook visible and puts the other one's end back in its hand at once,
// without easing. ThrowHook calls this every frame, so a retraction still under way on the other
// side is cut short.
void Player::SwitchHook() {
    GrapplingHook& other = OtherHook();
    SetRendererEnabled(other.Renderer, false);
    SetRopeMeshEnabled(other.RopeMesh, false);
    ReturnEndToHand(other);
    if (other.HookEnd && other.HookStart) {
        other.HookEnd->SetPosition(other.HookStart->position());
    }
    if (CurrentHook != nullptr) {
        SetRendererEnabled(CurrentHook->Renderer, true);
        SetRopeMeshEnabled(CurrentHook->RopeMesh, true);
    }
}

void Player::ThrowHook(GrapplingHook& hook) {
    // Without a target the throw has no effect at all: no sound, and the other hook is left as it
    // is.
    if (!hook.NextTarget) {
        return;
    }
    SwitchHook();
    const float t = hookThrowTimer_ / PullDelay;
    if (hook.HookEnd) {
        // Out of the hand: the end stays where it flies however the hero moves. Applied every frame
        // from wherever the end is, this eases it in and lands it on the target from t = 1 on.
        hook.HookEnd->SetParent(LevelTransform(), true);
        const glm::vec3 current = hook.HookEnd->position();
        hook.HookEnd->SetPosition(current +
                                  (hook.NextTarget->position() - current) * std::clamp(t, 0.0f, 1.0f));
    }
    if (t < 1.0f) {
        // Cleared during the flight so that PullHook can announce the next catch.
        isHookPulled_ = false;
    }
    // In the tap scheme this also runs after the release, when lastPointerState is already false;
    // without the check of currentPointerState the throw sound would start again every frame.
    const bool firstFrameOfPress =
        IsTapScheme() ? (currentPointerState && currentPointerState != lastPointerState) : !lastPointerState;
    if (firstFrameOfPress) {
        PlayHookSound(hook, HookThrowClip);
        scene().log().Info("Hook thrown");
    }
    ShowIndicator(hook.NextTarget, true);
}

// Pulls the body towards the target with a force that grows with the distance: 10 units away pulls
// twice as hard as 5. Until the throw delay has passed only a tenth of it is applied.
void Player::PullHook(GrapplingHook* hook, float dt, bool isPullTime) {
    if (hook == nullptr || !hook->NextTarget || !hook->PullRb) {
        return;
    }
    glm::vec3 force = (hook->NextTarget->position() - hook->PullRb->position()) * hookSpeed * dt;
    if (!isPullTime) {
        // Still in flight: a tug only, and no catch is announced yet.
        force /= 10.0f;
    } else if (!isHookPulled_) {
        PlayHookSound(*hook, HookClutchClip);
        // Keeps the clutch sound and the callback to one per catch, though the full pull is
        // applied on every step.
        isHookPulled_ = true;
        if (onHookCaught_) {
            onHookCaught_();
        }
    }
    hook->PullRb->AddForce(force, Engine::ForceMode::Force);
}

// One frame of bringing a hook home, called repeatedly while hookRetractTimer_ grows. At time zero
// the end does not move; from RetractDelay on it sits exactly at the hand.
void Player::RetractHook(GrapplingHook& hook) {
    ShowIndicator(hook.NextTarget, false);
    const float t = hookRetractTimer_ / RetractDelay;
    const float a = std::clamp(t, 0.0f, 1.0f);
    if (hook.HookEnd && hook.HookStart) {
        const glm::vec3 current = hook.HookEnd->position();
        hook.HookEnd->SetPosition(current + (hook.HookStart->position() - current) * a);
    }
    if (hook.Rope) {
        // Squared, so the length shrinks fast at first and gently towards the end: 0.04 at the
        // start, 0.01 halfway, 0 when home.
        const float slack = 0.2f - 0.2f * a;
        hook.Rope->SetLength(slack * slack);
    }
    // By now the end has been set to the hand's position above, so hiding the hook and changing
    // its parent causes no visible jump.
    if (t > 1.0f) {
        SetRendererEnabled(hook.Renderer, false);
        SetRopeMeshEnabled(hook.RopeMesh, false);
        if (hook.HookEnd) {
            hook.HookEnd->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        }
        ReturnEndToHand(hook);
    }
    bool play = false;
    if (IsTapScheme()) {
        // During a press the other hook is retracted with the timer held at zero; the first
        // condition keeps the sound from being used up there.
        if (hookRetractTimer_ > 0.0f && !isRetractSoundPlayed) {
            isRetractSoundPlayed = true;
            play = true;
        }
    } else {
        play = lastPointerState; // the first frame after the release
    }
    if (play) {
        PlayHookSound(hook, HookRetractClip);
        scene().log().Info("Hook released");
    }
}

bool Player::IsTapScheme() const {
    return controlSchemeAb == TapScheme;
}

void Player::PlayHookSound(GrapplingHook& hook, const Clip& clip) {
    // A slightly random pitch, up to 5 percent either way, keeps repeated hook sounds from being
    // identical.
    PlayOneShot(hook.AudioSource.get(), clip, scene().random().Range(0.95f, 1.05f));
}

void Player::PlayOneShot(Engine::AudioSource* source, const Clip& clip, float pitch) {
    if (clip == nullptr) {
        return;
    }
    // The listener hears of every clip that is not null, before playback is requested and even if
    // source is null.
    if (OnSoundPlayed) {
        OnSoundPlayed(*clip);
    }
    Velkor::HyperCasual::EffectPlayer::PlayOneShot(source, clip, pitch);
}

Engine::Transform* Player::LevelTransform() const {
    return level_.get();
}

} // namespace Tarnwick
