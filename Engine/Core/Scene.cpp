#include "Engine/Core/Scene.h"

#include "Engine/Core/Prefetch.h"

#include <algorithm>
#include <exception>
#include <unordered_set>
#include <utility>

namespace Engine {

Scene::Scene(std::shared_ptr<spdlog::logger> logger)
    : log_(std::move(logger)), routines_(std::make_unique<RoutineRunner>(time_, log_)) {}

Scene::~Scene() {
    // Components see OnDisable/OnDestroy at teardown while every service still exists.
    while (!rootTransforms_.empty()) {
        DestroyImmediate(rootTransforms_.back()->gameObject());
    }
    routines_.reset();
    while (!services_.empty()) {
        services_.pop_back();
    }
}

Behaviour* Scene::AsBehaviour(Component& component) {
    return component.AsBehaviour();
}

namespace {
// Trims a scratch stack back to where a walk's snapshot started, however the walk ends.
template <class T>
struct ScratchTrim {
    std::vector<T>& stack;
    std::size_t first;
    ~ScratchTrim() { stack.resize(first); }
};
} // namespace

std::size_t Scene::PushBehavioursOf(GameObject& object) {
    const std::size_t first = walkBehaviours_.size();
    for (const auto& component : object.components_) {
        if (Behaviour* behaviour = component->AsBehaviour()) {
            walkBehaviours_.push_back(behaviour);
        }
    }
    return first;
}

std::size_t Scene::PushChildrenOf(GameObject& object) {
    const std::size_t first = walkChildren_.size();
    const auto& children = object.transform().children();
    walkChildren_.insert(walkChildren_.end(), children.begin(), children.end());
    return first;
}

Scene::ConstructionScope::ConstructionScope(Scene& scene) : scene_(scene) {
    ++scene_.constructionDepth_;
}

Scene::ConstructionScope::~ConstructionScope() {
    if (--scene_.constructionDepth_ > 0) {
        return;
    }
    // The list trades places with a spare one, so both keep their capacity from build to build; an
    // Awake that builds more fills the other one meanwhile.
    auto pending = std::exchange(scene_.pendingAwake_, std::move(scene_.spareAwake_));
    scene_.spareAwake_.clear();
    for (auto& ref : pending) {
        Component* component = ref.get();
        if (Behaviour* behaviour = component != nullptr ? AsBehaviour(*component) : nullptr;
            behaviour != nullptr && behaviour->gameObject().activeInHierarchy()) {
            scene_.Activate(*behaviour);
        }
    }
    pending.clear();
    if (pending.capacity() > scene_.spareAwake_.capacity()) {
        scene_.spareAwake_ = std::move(pending);
    }
}

GameObject& Scene::CreateGameObject(std::string name, Transform* parent) {
    auto object = pool_->New<GameObject>(*this, std::move(name));
    GameObject& created = *object;
    objects_.push_back(std::move(object));
    Transform& transform = created.transform();
    transform.parent_ = parent;
    (parent != nullptr ? parent->children_ : rootTransforms_).push_back(&transform);
    created.activeInHierarchy_ = parent == nullptr || parent->gameObject().activeInHierarchy();
    created.NoteHierarchyChanged();
    return created;
}

GameObject& Scene::Instantiate(const ObjectTemplate& original, Transform* parent) {
    ConstructionScope scope(*this);
    return original.Build(*this, parent);
}

GameObject& Scene::Instantiate(const ObjectTemplate& original, const glm::vec3& position,
                               const glm::quat& rotation, Transform* parent) {
    ConstructionScope scope(*this);
    GameObject& root = original.Build(*this, parent);
    root.transform().SetPositionAndRotation(position, rotation);
    return root;
}

void Scene::OnComponentAdded(Component& component) {
    Behaviour* behaviour = component.AsBehaviour();
    if (behaviour == nullptr) {
        return;
    }
    behaviour->creationOrder_ = ++behavioursCreated_;
    behaviour->sceneSlot_ = behaviours_.size();
    behaviours_.push_back(behaviour);
    if (constructionDepth_ > 0) {
        pendingAwake_.emplace_back(&component);
    } else if (component.gameObject().activeInHierarchy()) {
        Activate(*behaviour);
    }
}

template <class Call>
void Scene::Guarded(Call&& call) {
    // A failing callback is logged and the frame goes on, as a game engine does. Taken by reference:
    // a frame hook is not copied to be called.
    try {
        call();
    } catch (const std::exception& exception) {
        log_.Exception(exception.what());
    } catch (...) {
        log_.Exception("unknown exception");
    }
}

void Scene::Activate(Behaviour& behaviour) {
    Ref<Behaviour> alive(&behaviour);
    if (!behaviour.awoken_) {
        behaviour.awoken_ = true;
        Guarded([&] { behaviour.Awake(); });
    }
    if (alive && behaviour.enabled_ && !behaviour.enableNotified_ &&
        behaviour.gameObject().activeInHierarchy()) {
        behaviour.enableNotified_ = true;
        Guarded([&] { behaviour.OnEnable(); });
        if (alive && !behaviour.started_) {
            pendingStart_.emplace_back(&behaviour);
        }
    }
}

void Scene::Deactivate(Behaviour& behaviour) {
    if (behaviour.enableNotified_) {
        behaviour.enableNotified_ = false;
        Guarded([&] { behaviour.OnDisable(); });
    }
}

void Scene::RefreshRunning(Behaviour& behaviour) {
    SetRunning(behaviour,
               behaviour.started_ && behaviour.enabled_ && behaviour.gameObject().activeInHierarchy());
}

void Scene::StopRunning(Behaviour& behaviour) {
    SetRunning(behaviour, false);
}

void Scene::SetRunning(Behaviour& behaviour, bool running) {
    if (running == behaviour.running_) {
        return;
    }
    behaviour.running_ = running;
    for (std::size_t pass = 0; pass < kUpdatePassCount; ++pass) {
        if ((behaviour.updatePasses_ & PassBit(static_cast<UpdatePass>(pass))) == 0) {
            continue;
        }
        if (running) {
            passes_[pass].Add(behaviour, behaviour.creationOrder_);
        } else {
            passes_[pass].Remove(behaviour, behaviour.creationOrder_);
        }
    }
}

void Scene::OnActivityCached(GameObject& object) {
    for (const auto& component : object.components_) {
        if (Behaviour* behaviour = component->AsBehaviour()) {
            RefreshRunning(*behaviour);
        }
    }
}

void Scene::OnBehaviourEnabledChanged(Behaviour& behaviour) {
    RefreshRunning(behaviour);
    if (!behaviour.gameObject().activeInHierarchy() || (constructionDepth_ > 0 && !behaviour.awoken_)) {
        return;
    }
    if (behaviour.enabled_) {
        Activate(behaviour);
    } else {
        Deactivate(behaviour);
    }
}

void Scene::SetSubtreeActive(GameObject& object, bool active) {
    // Objects inactive by their own flag keep their subtree inactive either way.
    if (!object.activeSelf_) {
        return;
    }
    {
        const ScratchTrim<Behaviour*> trim{walkBehaviours_, PushBehavioursOf(object)};
        const std::size_t end = walkBehaviours_.size();
        for (std::size_t i = trim.first; i < end; ++i) {
            Behaviour* behaviour = walkBehaviours_[i]; // by index: nested walks may grow the stack
            if (active) {
                if (constructionDepth_ == 0 || behaviour->awoken_) {
                    Activate(*behaviour);
                }
            } else {
                Deactivate(*behaviour);
                routines_->StopAllOwnedBy(behaviour);
            }
        }
    }
    const ScratchTrim<Transform*> trim{walkChildren_, PushChildrenOf(object)};
    const std::size_t end = walkChildren_.size();
    for (std::size_t i = trim.first; i < end; ++i) {
        SetSubtreeActive(walkChildren_[i]->gameObject(), active);
    }
}

void Scene::OnHierarchyActivityChanged(GameObject& object, bool wasActive, bool active) {
    if (active == wasActive) {
        return;
    }
    // The object's own flag may be what changed; walk its subtree as if the flag were set.
    const bool ownFlag = object.activeSelf_;
    object.activeSelf_ = true;
    SetSubtreeActive(object, active);
    object.activeSelf_ = ownFlag;
}

void Scene::Destroy(GameObject& object) {
    if (!object.destroyRequested_) {
        object.destroyRequested_ = true;
        destroyObjects_.emplace_back(&object);
    }
}

void Scene::Destroy(Component& component) {
    if (dynamic_cast<Transform*>(&component) != nullptr) {
        log_.Error("A transform cannot be destroyed on its own; destroy its game object instead.");
        return;
    }
    destroyComponents_.emplace_back(&component);
}

void Scene::TearDown(GameObject& object) {
    // The components are read one after another below: ask for all of them at once.
    for (const auto& component : object.components_) {
        PrefetchForRead(component.get());
    }
    {
        const ScratchTrim<Behaviour*> trim{walkBehaviours_, PushBehavioursOf(object)};
        const std::size_t end = walkBehaviours_.size();
        for (std::size_t i = trim.first; i < end; ++i) {
            Behaviour* behaviour = walkBehaviours_[i]; // by index: nested walks may grow the stack
            if (object.activeInHierarchy()) {
                Deactivate(*behaviour);
            }
            routines_->StopAllOwnedBy(behaviour);
            if (behaviour->awoken_) {
                Guarded([&] { behaviour->OnDestroy(); });
            }
        }
    }
    {
        const ScratchTrim<Transform*> trim{walkChildren_, PushChildrenOf(object)};
        const std::size_t end = walkChildren_.size();
        // Children are warmed a step ahead, their transforms two: the next object's misses overlap
        // with this one's work instead of following it.
        for (std::size_t i = trim.first; i < end && i < trim.first + 2; ++i) {
            PrefetchForRead(walkChildren_[i]);
        }
        for (std::size_t i = trim.first; i < end; ++i) {
            if (i + 2 < end) {
                PrefetchForRead(walkChildren_[i + 2]);
            }
            if (i + 1 < end) {
                PrefetchForRead(&walkChildren_[i + 1]->gameObject());
            }
            TearDown(walkChildren_[i]->gameObject());
        }
    }
    for (auto& component : object.components_) {
        if (Behaviour* behaviour = component->AsBehaviour()) {
            Unlist(*behaviour);
        }
        component->MarkDestroyed();
    }
    object.MarkDestroyed();
}

void Scene::ReleaseDestroyed() {
    // Keeps the order of the living. Freeing an object reads it, its component list and each of its
    // components, one after another; warming them in stages ahead (the objects furthest, their
    // lists nearer, the components next) lets a large subtree's misses overlap instead of queueing.
    constexpr std::size_t kObjectsAhead = 8;
    constexpr std::size_t kListsAhead = 4;
    constexpr std::size_t kComponentsAhead = 2;
    const std::size_t count = objects_.size();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kObjectsAhead < count) {
            PrefetchForRead(objects_[i + kObjectsAhead].get());
        }
        if (i + kListsAhead < count) {
            PrefetchForRead(objects_[i + kListsAhead]->components_.data());
        }
        if (i + kComponentsAhead < count) {
            for (const auto& component : objects_[i + kComponentsAhead]->components_) {
                PrefetchForRead(component.get());
            }
        }
        if (objects_[i]->isAlive()) {
            if (kept != i) {
                objects_[kept] = std::move(objects_[i]);
            }
            ++kept;
        } else {
            objects_[i].reset();
        }
    }
    objects_.resize(kept);
}

void Scene::Unlist(Behaviour& behaviour) {
    StopRunning(behaviour);
    const std::size_t slot = behaviour.sceneSlot_;
    if (slot < behaviours_.size() && behaviours_[slot] == &behaviour) {
        behaviours_[slot] = nullptr;
        ++behaviourHoles_;
    }
}

void Scene::CompactBehaviours() {
    if (behaviourHoles_ == 0) {
        return;
    }
    behaviourHoles_ = 0;
    std::erase(behaviours_, nullptr);
    for (std::size_t slot = 0; slot < behaviours_.size(); ++slot) {
        behaviours_[slot]->sceneSlot_ = slot;
    }
}

void Scene::PrunePendingStarts() {
    // Between frames nothing drains the starts of behaviours that were destroyed first; once there
    // are more entries than behaviours some are dead, and dropping them keeps the list bounded.
    if (pendingStart_.size() > behaviours_.size()) {
        std::erase_if(pendingStart_, [](const Ref<Behaviour>& ref) { return !ref; });
    }
}

void Scene::DestroyImmediate(GameObject& object) {
    if (!object.isAlive()) {
        return;
    }
    TearDown(object);
    object.transform().Detach();
    ReleaseDestroyed();
    CompactBehaviours();
    PrunePendingStarts();
}

void Scene::FlushDestroys() {
    // OnDestroy may destroy more; keep going until nothing is queued.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        auto components = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& ref : components) {
            Component* component = ref.get();
            if (component == nullptr) {
                continue;
            }
            GameObject& owner = component->gameObject();
            if (Behaviour* behaviour = component->AsBehaviour()) {
                if (owner.activeInHierarchy()) {
                    Deactivate(*behaviour);
                }
                routines_->StopAllOwnedBy(behaviour);
                if (behaviour->awoken_) {
                    Guarded([&] { behaviour->OnDestroy(); });
                }
                Unlist(*behaviour);
            }
            component->MarkDestroyed();
            std::erase_if(owner.components_,
                          [component](const auto& owned) { return owned.get() == component; });
            ++owner.componentsVersion_;
            owner.NoteHierarchyChanged();
        }
        auto objects = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (auto& ref : objects) {
            if (GameObject* object = ref.get()) {
                TearDown(*object);
                object->transform().Detach();
            }
        }
        ReleaseDestroyed();
    }
    CompactBehaviours();
}

namespace {
template <class Match>
GameObject* FindFirst(const TransformList& level, const Match& match) {
    for (Transform* transform : level) {
        GameObject& object = transform->gameObject();
        if (!object.activeSelf()) {
            continue;
        }
        if (match(object)) {
            return &object;
        }
        if (GameObject* found = FindFirst(transform->children(), match)) {
            return found;
        }
    }
    return nullptr;
}

template <class Match>
void FindAll(const TransformList& level, const Match& match, std::vector<GameObject*>& found) {
    for (Transform* transform : level) {
        GameObject& object = transform->gameObject();
        if (!object.activeSelf()) {
            continue;
        }
        if (match(object)) {
            found.push_back(&object);
        }
        FindAll(transform->children(), match, found);
    }
}
} // namespace

GameObject* Scene::Find(std::string_view name) const {
    return FindFirst(rootTransforms_, [name](const GameObject& object) { return object.name() == name; });
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    return FindFirst(rootTransforms_, [tag](const GameObject& object) { return object.CompareTag(tag); });
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> found;
    FindAll(
        rootTransforms_, [tag](const GameObject& object) { return object.CompareTag(tag); }, found);
    return found;
}

void Scene::AddFrameHook(FramePhase phase, std::function<void()> hook) {
    hooks_.emplace_back(phase, std::move(hook));
}

void Scene::RunHooks(FramePhase phase) {
    for (const auto& [hookPhase, hook] : hooks_) {
        if (hookPhase == phase) {
            Guarded(hook);
        }
    }
}

namespace {

// Kept out of line so that the calls it makes are not inside the caller's guard: in the browser build
// each call made under a guard goes out through JavaScript and back.
template <class Call>
[[gnu::noinline]] void VisitPass(UpdateList& list, std::uint64_t& last, Call& call) {
    list.ForEachAfter(last, call);
}

} // namespace

template <class Call>
void Scene::RunPass(UpdatePass pass, Call call) {
    // Only started behaviours are listed, so those added during the pass wait for the next frame. One
    // guard covers the pass: a callback that throws is logged and the pass goes on after it.
    UpdateList& list = passes_[static_cast<std::size_t>(pass)];
    std::uint64_t last = 0;
    bool done = false;
    while (!done) {
        const std::uint64_t before = last;
        Guarded([&] {
            VisitPass(list, last, call);
            done = true;
        });
        // An exception from the list itself, not from a callback, would come back at the same place.
        done = done || last == before;
    }
}

void Scene::StartAgain(Behaviour& behaviour) {
    if (!behaviour.started_) {
        return; // already waiting for its first Start
    }
    behaviour.started_ = false;
    RefreshRunning(behaviour);
    if (behaviour.enableNotified_) {
        pendingStart_.emplace_back(&behaviour);
    }
}

void Scene::RunStarts() {
    // Components created by a Start are started in the same pass.
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        Behaviour* behaviour = pendingStart_[i].get();
        if (behaviour != nullptr && !behaviour->started_ && behaviour->isActiveAndEnabled()) {
            behaviour->started_ = true;
            RefreshRunning(*behaviour);
            Guarded([&] { behaviour->Start(); });
        }
    }
    std::erase_if(pendingStart_, [](const Ref<Behaviour>& ref) { return !ref || ref->started_; });
}

void Scene::Frame(double realDeltaSeconds) {
    const int steps = time_.BeginFrame(realDeltaSeconds);
    for (int step = 0; step < steps; ++step) {
        time_.BeginFixedStep();
        RunPass(UpdatePass::Fixed, [](Behaviour& behaviour) { behaviour.FixedUpdate(); });
        RunHooks(FramePhase::AfterPhysicsStep);
        time_.EndFixedStep();
    }
    RunStarts();
    RunHooks(FramePhase::InputDispatch);
    RunPass(UpdatePass::Frame, [](Behaviour& behaviour) { behaviour.Update(); });
    routines_->Step();
    RunPass(UpdatePass::Late, [](Behaviour& behaviour) { behaviour.LateUpdate(); });
    FlushDestroys();
    RunHooks(FramePhase::Render);
}

} // namespace Engine
