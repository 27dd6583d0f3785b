#pragma once

#include "Engine/Core/Application.h"
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/ObjectTemplate.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/UpdateList.h"

#include <array>
#include <functional>
#include <memory>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace Engine {

// Points of the frame where engine modules plug in their own work (see `Scene::Frame`).
enum class FramePhase {
    AfterPhysicsStep, // after every physics step's callbacks
    InputDispatch,    // after first-frame callbacks, before frame updates: pointer casts and presses
    Render,           // after destroys: draw the frame
};

// The running scene: owns every game object and the engine's services, and runs the frame.
//
// One frame, in order: physics steps (FixedUpdate of started behaviours; physics itself advances
// only where a component calls its world's Simulate) → first-frame callbacks (Start) → input
// dispatch → Update → routines → LateUpdate → destroys → render. The host pumps platform events
// before the frame and limits the frame rate after it. Each of the three passes visits, in creation
// order, only the behaviours that are started, enabled, on an active object and whose class defines
// that callback (see UpdateList); the rest cost the frame nothing.
class Scene {
public:
    explicit Scene(std::shared_ptr<spdlog::logger> logger = nullptr);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    Log& log() { return log_; }
    Application& application() { return application_; }
    RoutineRunner& routines() { return *routines_; }

    // Services of engine modules (physics world, renderer, audio, input, ...), one per type.
    template <class T>
    T& AddService(std::unique_ptr<T> service) {
        T& added = *service;
        services_.push_back(std::make_unique<Held<T>>(std::move(service)));
        return added;
    }
    template <class T>
    T* FindService() const {
        // Asked for per component as levels load (renderers, colliders): the type's own descriptor is
        // matched by address first, which is what it is within one program; comparing type names is
        // left to descriptors that a shared library may have duplicated.
        const std::type_info& wanted = typeid(T);
        for (const auto& holder : services_) {
            if (holder->type == &wanted) {
                return static_cast<Held<T>*>(holder.get())->value.get();
            }
        }
        for (const auto& holder : services_) {
            if (*holder->type == wanted) {
                return static_cast<Held<T>*>(holder.get())->value.get();
            }
        }
        return nullptr;
    }

    GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);
    // Where the scene's objects, their components and their lists are kept.
    ScenePool& pool() { return *pool_; }
    // Instantiates a template under `parent` keeping the template's local placement.
    GameObject& Instantiate(const ObjectTemplate& original, Transform* parent = nullptr);
    // Instantiates a template and places its root at a world position and rotation.
    GameObject& Instantiate(const ObjectTemplate& original, const glm::vec3& position,
                            const glm::quat& rotation, Transform* parent = nullptr);

    // Runs the behaviour's Start again at the next first-frame pass, where a new component's would
    // run, and keeps it out of the frame passes until then: for objects a pool hands out again. An
    // inactive behaviour joins that pass when it is next activated.
    void StartAgain(Behaviour& behaviour);

    // Destroys at the end of the current frame (or of the next one, outside a frame).
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    // Destroys now. For tools and teardown; game code uses Destroy.
    void DestroyImmediate(GameObject& object);

    // Searches over active objects, in hierarchy order.
    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    template <class T>
    T* FindObjectOfType() const {
        for (Transform* root : rootTransforms_) {
            if (auto* found = root->gameObject().GetComponentInChildren<T>()) {
                return found;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> found;
        for (Transform* root : rootTransforms_) {
            auto more = root->gameObject().GetComponentsInChildren<T>();
            found.insert(found.end(), more.begin(), more.end());
        }
        return found;
    }
    const TransformList& rootTransforms() const { return rootTransforms_; }
    std::size_t objectCount() const { return objects_.size(); }
    // Changes whenever a transform's local placement or parent, or an object's layer, changes: what
    // keeps its own copy of where things are (the physics world between queries) compares it.
    std::uint64_t placementVersion() const { return placementVersion_; }

    RoutineId StartRoutine(Routine routine) { return routines_->Start(std::move(routine)); }

    void AddFrameHook(FramePhase phase, std::function<void()> hook);
    // Runs one frame of `realDeltaSeconds` real time.
    void Frame(double realDeltaSeconds);

    // While alive, components added to the scene are not awoken; at its end all of them are.
    // Template building uses it so references inside the new tree exist before any Awake.
    class ConstructionScope {
    public:
        explicit ConstructionScope(Scene& scene);
        ~ConstructionScope();
        ConstructionScope(const ConstructionScope&) = delete;
        ConstructionScope& operator=(const ConstructionScope&) = delete;

    private:
        Scene& scene_;
    };

private:
    friend class GameObject;
    friend class Transform;
    friend class Behaviour;

    struct ServiceHolder {
        virtual ~ServiceHolder() = default;
        explicit ServiceHolder(const std::type_info& held) : type(&held) {}
        const std::type_info* type;
    };
    template <class T>
    struct Held final : ServiceHolder {
        explicit Held(std::unique_ptr<T> service) : ServiceHolder(typeid(T)), value(std::move(service)) {}
        std::unique_ptr<T> value;
    };

    static Behaviour* AsBehaviour(Component& component);
    // Snapshots for the subtree walks, pushed onto a scratch stack shared by nested walks (callbacks
    // run while an object is walked may add components or re-parent its children): the object's
    // behaviours, and its children. Each returns where its snapshot starts.
    std::size_t PushBehavioursOf(GameObject& object);
    std::size_t PushChildrenOf(GameObject& object);
    void OnComponentAdded(Component& component);
    void OnHierarchyActivityChanged(GameObject& object, bool wasActive, bool active);
    // The object's cached activity changed: its behaviours join or leave the passes.
    void OnActivityCached(GameObject& object);
    void OnBehaviourEnabledChanged(Behaviour& behaviour);
    // Lists the behaviour in the passes its class has code for while it is started, enabled and on
    // an active object, and takes it out of them otherwise.
    void RefreshRunning(Behaviour& behaviour);
    void StopRunning(Behaviour& behaviour);
    void SetRunning(Behaviour& behaviour, bool running);
    void Activate(Behaviour& behaviour);
    void Deactivate(Behaviour& behaviour);
    void SetSubtreeActive(GameObject& object, bool active);
    void RunStarts();
    template <class Call>
    void RunPass(UpdatePass pass, Call call);
    template <class Call>
    void Guarded(Call&& call);
    void FlushDestroys();
    void TearDown(GameObject& object);
    // Frees the objects torn down (no longer alive), keeping the others in creation order.
    void ReleaseDestroyed();
    // Leaves a hole in the behaviours' list; the holes close in one pass so the frame order stays.
    void Unlist(Behaviour& behaviour);
    void CompactBehaviours();
    void PrunePendingStarts();
    void RunHooks(FramePhase phase);

    // First, so that it goes last: everything below may hold blocks of it (refs hold tokens).
    std::shared_ptr<ScenePool> pool_ = ScenePool::Make();
    Time time_;
    Random random_;
    Log log_;
    Application application_;
    std::unique_ptr<RoutineRunner> routines_;
    std::vector<std::unique_ptr<ServiceHolder>> services_;

    std::vector<ScenePool::Ptr<GameObject>> objects_;
    TransformList rootTransforms_;
    std::vector<Behaviour*> behaviours_; // in order of creation; null where destroyed
    std::size_t behaviourHoles_ = 0;
    std::uint64_t behavioursCreated_ = 0;
    std::array<UpdateList, kUpdatePassCount> passes_;
    std::vector<Ref<Behaviour>> pendingStart_;
    std::vector<Ref<Component>> pendingAwake_;
    std::vector<Ref<Component>> spareAwake_; // empty; holds capacity for the next construction
    int constructionDepth_ = 0;
    std::uint64_t placementVersion_ = 0;
    std::vector<Ref<GameObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    std::vector<std::pair<FramePhase, std::function<void()>>> hooks_;
    // The walks' scratch stacks: once grown, activating and tearing down subtrees allocates nothing.
    std::vector<Behaviour*> walkBehaviours_;
    std::vector<Transform*> walkChildren_;
};

} // namespace Engine
