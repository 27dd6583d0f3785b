/*
 * Turns queued pointer input into down, up and click calls on game objects, once per Process. A
 * pointer is tracked in pointers_ from its press to its release. Cast asks the registered ray
 * casters what lies under it and keeps the first sorted hit; Press chooses the target from that
 * hit, and Release sends the up and perhaps a click to the same target. Map nodes pass between
 * pointers_ and releasedPointers_, so that repeated presses can reuse them.
 */
#include "Engine/Input/EventSystem.h"

#include "Engine/Core/Scene.h"
#include "Engine/Input/BaseRaycaster.h"
#include "Engine/Input/ExecuteEvents.h"
#include "Engine/Input/RaycastOrder.h"

#include <algorithm>
#include <exception>

namespace Engine {
namespace {

InputButton ButtonOf(std::int32_t pointerId) {
    // Mouse buttons have negative ids: -1 left, -2 right, -3 middle; fingers act as the left button.
    switch (pointerId) {
    case -2:
        return InputButton::Right;
    case -3:
        return InputButton::Middle;
    default:
        return InputButton::Left;
    }
}

} // namespace

EventSystem::EventSystem(Scene& scene) : scene_(scene) {
    // Room for the fingers of a hand from the start: the first presses in play find their map nodes
    // and lists made.
    std::map<std::int32_t, Tracked> made;
    releasedPointers_.reserve(kPointersAtOnce);
    // Each round makes one map node and takes it straight out again, so the list fills with
    // detached nodes that TrackPointer can give any key.
    for (std::int32_t id = 0; id < static_cast<std::int32_t>(kPointersAtOnce); ++id) {
        made.try_emplace(id);
        releasedPointers_.push_back(made.extract(id));
    }
    castResults_.reserve(kPointersAtOnce);
    castingRaycasters_.reserve(kPointersAtOnce);
    lastClicks_.reserve(kPointersAtOnce);
}

// Finds or makes the single entry of a pointer id. The entry outlives the release, as the next
// press compares itself with it. Adding another id may move the vector's elements, so don't hold
// the reference across such a call.
EventSystem::LastClick& EventSystem::LastClickOf(std::int32_t pointerId) {
    const auto found = std::find_if(lastClicks_.begin(), lastClicks_.end(),
                                    [pointerId](const auto& entry) { return entry.first == pointerId; });
    return found != lastClicks_.end() ? found->second
                                      : lastClicks_.emplace_back(pointerId, LastClick{}).second;
}

EventSystem& EventSystem::Install(Scene& scene) {
    EventSystem& eventSystem = scene.AddService(std::make_unique<EventSystem>(scene));
    scene.AddFrameHook(FramePhase::InputDispatch, [&eventSystem] { eventSystem.Process(); });
    // Ray casters enabled before the service existed found no event system in their OnEnable, so
    // they are collected here.
    for (BaseRaycaster* raycaster : scene.FindObjectsOfType<BaseRaycaster>()) {
        if (raycaster->isActiveAndEnabled()) {
            eventSystem.AddRaycaster(*raycaster);
        }
    }
    return eventSystem;
}

void EventSystem::AddRaycaster(IRaycaster& raycaster) {
    // A second entry would make the same ray caster cast twice and report its hits twice.
    if (std::find(raycasters_.begin(), raycasters_.end(), &raycaster) != raycasters_.end()) {
        return;
    }
    raycasters_.push_back(&raycaster);
    // Components get a back pointer, through which they unregister when disabled or destroyed.
    // Other ray casters have none, so their owner must call RemoveRaycaster before they go.
    if (auto* component = dynamic_cast<BaseRaycaster*>(&raycaster)) {
        component->registeredWith_ = this;
    }
}

void EventSystem::RemoveRaycaster(IRaycaster& raycaster) {
    std::erase(raycasters_, &raycaster);
    // Held pointers keep their last hits across frames, and those name the ray caster that made
    // them; clearing the name keeps a destroyed one from being reached through them.
    for (auto& [id, pointer] : pointers_) {
        for (RaycastResult* hit : {&pointer.data.pointerCurrentRaycast, &pointer.data.pointerPressRaycast}) {
            if (hit->module == &raycaster) {
                hit->module = nullptr;
            }
        }
    }
    if (auto* component = dynamic_cast<BaseRaycaster*>(&raycaster)) {
        component->registeredWith_ = nullptr;
    }
}

void EventSystem::InjectPointerDown(std::int32_t pointerId, glm::vec2 position) {
    queue_.push_back({Phase::Down, pointerId, position});
}

void EventSystem::InjectPointerMove(std::int32_t pointerId, glm::vec2 position) {
    queue_.push_back({Phase::Move, pointerId, position});
}

void EventSystem::InjectPointerUp(std::int32_t pointerId, glm::vec2 position) {
    queue_.push_back({Phase::Up, pointerId, position});
}

void EventSystem::Process() {
    // Input injected by a handler during processing waits for the next frame.
    processing_.clear();
    // The swap gives handlers a different vector to push to, so the loop below walks one that
    // injection doesn't touch, and both keep their capacity.
    processing_.swap(queue_);
    for (const QueuedInput& input : processing_) {
        switch (input.phase) {
        case Phase::Down:
            Press(input.pointerId, input.position);
            break;
        case Phase::Move:
            Move(input.pointerId, input.position);
            break;
        case Phase::Up:
            Release(input.pointerId, input.position);
            break;
        }
    }
    // A pointer that rests is cast too, since objects may have moved under it. Move only stores a
    // position, so several moves in a frame cost one cast; a move after a press in the same frame
    // is cast in the next one.
    const std::int64_t frame = scene_.time().frameCount();
    for (auto& [id, pointer] : pointers_) {
        if (pointer.lastCastFrame != frame) {
            Cast(pointer);
        }
    }
}

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
    results.clear();
    // A ray caster may add or remove others while casting: walk a snapshot (a fresh one should a ray
    // caster cast again from inside).
    std::vector<IRaycaster*> nested;
    // The member list saves an allocation for the outer cast. A nested cast must not overwrite it
    // while the outer loop is walking it, hence the local one.
    std::vector<IRaycaster*>& raycasters = casting_ ? nested : castingRaycasters_;
    raycasters.assign(raycasters_.begin(), raycasters_.end());
    const bool outer = !casting_;
    casting_ = true;
    // Clears the flag on every way out, including an exception not caught below. Only the
    // outermost cast does so, as the flag must stay set after a nested one returns.
    struct Done {
        bool& flag;
        bool outer;
        ~Done() {
            if (outer) {
                flag = false;
            }
        }
    } done{casting_, outer};
    for (IRaycaster* raycaster : raycasters) {
        // The snapshot may name a ray caster destroyed since it was taken, so its address is
        // looked up in the current list before anything is called on it.
        if (std::find(raycasters_.begin(), raycasters_.end(), raycaster) == raycasters_.end() ||
            !raycaster->IsRaycasterActive()) {
            continue;
        }
        try {
            raycaster->Raycast(eventData, results);
        } catch (const std::exception& exception) {
            // One failing ray caster doesn't stop the others, and hits it had already added stay
            // in the results.
            scene_.log().Exception(exception.what());
        }
    }
    SortRaycastResults(results);
}

void EventSystem::Cast(Tracked& pointer) {
    PointerEventData& data = pointer.data;
    // Measured from the last cast, not the last move: cast at (10, 10), then moved to (12, 10) and
    // (15, 10), the delta is (5, 0). A negative lastCastFrame means there is no earlier cast to
    // measure from.
    data.delta = pointer.lastCastFrame >= 0 ? data.position - pointer.lastCastPosition : glm::vec2(0.0f);
    RaycastAll(data, castResults_);
    data.pointerCurrentRaycast = castResults_.empty() ? RaycastResult{} : castResults_.front();
    pointer.lastCastPosition = data.position;
    pointer.lastCastFrame = scene_.time().frameCount();
}

// Exceptions are caught around the single handler, so they don't unwind through Press or Release;
// Release still has to take the pointer out of the map afterwards.
template <class Handler, class Call>
bool EventSystem::Send(GameObject& target, Call&& call) {
    return ExecuteEvents::Execute<Handler>(target, [&](Handler& handler) {
        try {
            call(handler);
        } catch (const std::exception& exception) {
            scene_.log().Exception(exception.what());
        }
    });
}

// The id must not be tracked already, or the insert would hand back the old entry; Press releases
// a held pointer first. When the spare nodes run out the map makes another, which joins the spares
// on its release.
EventSystem::Tracked& EventSystem::TrackPointer(std::int32_t pointerId) {
    if (releasedPointers_.empty()) {
        return pointers_[pointerId];
    }
    auto node = std::move(releasedPointers_.back());
    releasedPointers_.pop_back();
    node.key() = pointerId;
    // A reused node still holds the data of its last press, so it is reset.
    node.mapped() = Tracked{};
    return pointers_.insert(std::move(node)).position->second;
}

void EventSystem::Press(std::int32_t pointerId, glm::vec2 position) {
    if (pointers_.contains(pointerId)) {
        // A second press of a pointer already held ends the first one where it is.
        Release(pointerId, pointers_.at(pointerId).data.position);
    }
    Tracked& pointer = TrackPointer(pointerId);
    PointerEventData& data = pointer.data;
    data.pointerId = pointerId;
    data.button = ButtonOf(pointerId);
    data.position = position;
    data.pressPosition = position;
    data.pressTime = scene_.time().unscaledTime();
    data.eligibleForClick = true;
    Cast(pointer);
    data.delta = glm::vec2(0.0f);
    data.pointerPressRaycast = data.pointerCurrentRaycast;

    GameObject* hit = data.pointerCurrentRaycast.gameObject.get();
    GameObject* target = ExecuteEvents::GetEventHandler<IPointerDownHandler>(hit);
    // An object that handles only clicks or ups must become the target as well, because Release
    // sends nothing without one. A down handler anywhere up the hierarchy wins over a nearer click
    // handler.
    if (target == nullptr) {
        target = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    }
    if (target == nullptr) {
        target = ExecuteEvents::GetEventHandler<IPointerUpHandler>(hit);
    }
    data.rawPointerPress = hit;
    data.pointerPress = target;

    LastClick& last = LastClickOf(pointerId);
    // The interval runs from the last click to this press, in unscaled time. With an interval of
    // 0.3, a first click at 1.0 and a press on the same target at 1.2 give a count of 2; a press
    // at 1.4 starts again at 1.
    const bool inARow =
        target != nullptr && last.target == target && data.pressTime - last.time < doubleClickInterval_;
    data.clickCount = inARow ? last.count + 1 : 1;
    if (target != nullptr) {
        Send<IPointerDownHandler>(*target,
                                  [&data](IPointerDownHandler& handler) { handler.OnPointerDown(data); });
    }
}

void EventSystem::Move(std::int32_t pointerId, glm::vec2 position) {
    const auto found = pointers_.find(pointerId);
    // Pointers that are not held are ignored, so there is no hovering.
    if (found != pointers_.end()) {
        found->second.data.position = position;
    }
}

void EventSystem::Release(std::int32_t pointerId, glm::vec2 position) {
    const auto found = pointers_.find(pointerId);
    if (found == pointers_.end()) {
        return; // nothing was pressed
    }
    Tracked& pointer = found->second;
    PointerEventData& data = pointer.data;
    data.position = position;
    // A press and release in the same frame at the same position share one cast.
    if (pointer.lastCastFrame != scene_.time().frameCount() || pointer.lastCastPosition != position) {
        Cast(pointer);
    }
    if (GameObject* pressed = data.pointerPress.get()) {
        Send<IPointerUpHandler>(*pressed, [&data](IPointerUpHandler& handler) { handler.OnPointerUp(data); });
        // The click's handler is looked up afresh from the hit and must be the pressed object
        // itself. If a child took the press and its parent handles clicks, the parent is found
        // here and no click is sent.
        GameObject* over =
            ExecuteEvents::GetEventHandler<IPointerClickHandler>(data.pointerCurrentRaycast.gameObject.get());
        // The up handler may have destroyed or disabled the target; look again.
        if (data.pointerPress.get() == pressed && over == pressed && data.eligibleForClick) {
            data.clickTime = scene_.time().unscaledTime();
            // Stored for the next Press, which adds one to this count if it comes soon enough on
            // the same target.
            LastClickOf(pointerId) = LastClick{Ref<GameObject>(pressed), data.clickTime, data.clickCount};
            Send<IPointerClickHandler>(
                *pressed, [&data](IPointerClickHandler& handler) { handler.OnPointerClick(data); });
        }
    }
    // Looked up by id again because handlers have run since the find; an empty node is skipped.
    // Until this point the handlers still see the pointer as held.
    if (auto node = pointers_.extract(pointerId)) {
        releasedPointers_.push_back(std::move(node));
    }
}

// Null unless the pointer is held. Don't keep the result past the release, as the node is reused
// for a later press.
const PointerEventData* EventSystem::GetPointer(std::int32_t pointerId) const {
    const auto found = pointers_.find(pointerId);
    return found == pointers_.end() ? nullptr : &found->second.data;
}

std::vector<std::int32_t> EventSystem::heldPointerIds() const {
    std::vector<std::int32_t> ids;
    heldPointerIds(ids);
    return ids;
}

// Refills the caller's list, so its capacity can be reused; ids come in ascending order, mouse
// buttons before fingers.
void EventSystem::heldPointerIds(std::vector<std::int32_t>& ids) const {
    ids.clear();
    for (const auto& [id, pointer] : pointers_) {
        ids.push_back(id);
    }
}

// Answers from the last cast without making a new one, and is false for a pointer that is not
// held.
bool EventSystem::IsPointerOverGameObject(std::int32_t pointerId) const {
    const auto* pointer = GetPointer(pointerId);
    return pointer != nullptr && pointer->pointerCurrentRaycast.isValid();
}

} // namespace Engine
