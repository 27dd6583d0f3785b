#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Routine.h"

#include <concepts>
#include <cstddef>
#include <cstdint>

namespace Engine {

// The per-frame passes a behaviour can take part in, as bits of a mask.
enum class UpdatePass : std::uint8_t { Fixed = 0, Frame = 1, Late = 2 };
inline constexpr std::size_t kUpdatePassCount = 3;
constexpr std::uint8_t PassBit(UpdatePass pass) {
    return static_cast<std::uint8_t>(1u << static_cast<unsigned>(pass));
}
inline constexpr std::uint8_t kAllUpdatePasses = 0b111;

// A component with an enabled flag and the engine's callbacks. The scene calls them in the frame
// order: physics steps (FixedUpdate), first frame (Start), Update, routines, LateUpdate, destroys.
class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const override;

    // Starts a frame-stepped routine owned by this behaviour: it runs at once up to its first wait
    // and is stopped when the behaviour's object is destroyed or deactivated.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    // Engine callbacks. Awake runs once, when the object is first active; OnEnable/OnDisable as
    // the component starts and stops taking part; Start before the first frame update.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDestroy() {}

private:
    friend class Scene;
    friend class GameObject;
    Behaviour* AsBehaviour() override { return this; }

    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableNotified_ = false; // OnEnable has been called and OnDisable has not
    bool running_ = false;        // listed in the scene's passes (see Scene::RefreshRunning)
    // The passes its class has code for; every pass unless the class is known when it is added.
    std::uint8_t updatePasses_ = kAllUpdatePasses;
    std::size_t sceneSlot_ = 0;       // where the scene lists it, so leaving the list costs no search
    std::uint64_t creationOrder_ = 0; // rank among the scene's behaviours, for the passes' order
};

namespace Detail {
// True when `T` inherits the empty callback instead of defining its own. A pointer to a member that
// `T` only inherits is typed by the class that declares it; one that is not accessible or names
// overloads makes the test fail, so such a class counts as defining the callback.
template <class T>
concept InheritsUpdate = requires {
    requires std::same_as<decltype(&T::Update), void (Behaviour::*)()>;
};
template <class T>
concept InheritsLateUpdate = requires {
    requires std::same_as<decltype(&T::LateUpdate), void (Behaviour::*)()>;
};
template <class T>
concept InheritsFixedUpdate = requires {
    requires std::same_as<decltype(&T::FixedUpdate), void (Behaviour::*)()>;
};
} // namespace Detail

// The passes behaviour class `T` has code for, read from its type without RTTI.
template <class T>
constexpr std::uint8_t UpdatePassesOf() {
    std::uint8_t passes = 0;
    if constexpr (!Detail::InheritsFixedUpdate<T>) {
        passes |= PassBit(UpdatePass::Fixed);
    }
    if constexpr (!Detail::InheritsUpdate<T>) {
        passes |= PassBit(UpdatePass::Frame);
    }
    if constexpr (!Detail::InheritsLateUpdate<T>) {
        passes |= PassBit(UpdatePass::Late);
    }
    return passes;
}

} // namespace Engine
