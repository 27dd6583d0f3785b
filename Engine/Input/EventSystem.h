#pragma once

#include "Engine/Input/EventHandlers.h"
#include "Engine/Input/IRaycaster.h"
#include "Engine/Input/PointerEventData.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <glm/vec2.hpp>
#include <map>
#include <utility>
#include <vector>

namespace Engine {

class Scene;

// Tracks pointers and sends them to what they hit. Pointer input (from the host, a test or the
// autoplay bot, all through the Inject calls) is queued and handled in the frame's input phase:
// - a press casts the pointer through every active ray caster, orders the hits and sends
//   OnPointerDown to the nearest object (the first hit or an ancestor) with a down handler; without
//   one, the nearest with a click or up handler takes the press. A hit with no handler still takes the
//   press, so nothing behind a UI element gets it;
// - a release casts once more and sends OnPointerUp to the object that took the press, then
//   OnPointerClick when the release is over that same object;
// - every pointer held at the end of the queue and not cast yet this frame is cast once at its
//   current position (so ray casters see each held pointer once a frame).
// Positions are pixels of the current output resolution, origin bottom-left, y up.
class EventSystem {
public:
    explicit EventSystem(Scene& scene);
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // Adds an event system to `scene` as a service, runs it in the frame's input phase and registers
    // the ray casters already in the scene.
    static EventSystem& Install(Scene& scene);

    // Ray casters are asked in the order they were added.
    void AddRaycaster(IRaycaster& raycaster);
    void RemoveRaycaster(IRaycaster& raycaster);
    const std::vector<IRaycaster*>& raycasters() const { return raycasters_; }

    void InjectPointerDown(std::int32_t pointerId, glm::vec2 position);
    void InjectPointerMove(std::int32_t pointerId, glm::vec2 position);
    void InjectPointerUp(std::int32_t pointerId, glm::vec2 position);

    // Handles the queued input; the scene calls it once a frame after first-frame callbacks.
    void Process();

    // The held pointer with this id; none when it is not held.
    const PointerEventData* GetPointer(std::int32_t pointerId) const;
    std::vector<std::int32_t> heldPointerIds() const;
    // The same into `ids`, whose capacity is kept (for callers that ask every frame).
    void heldPointerIds(std::vector<std::int32_t>& ids) const;
    // Whether the held pointer's latest cast hit something.
    bool IsPointerOverGameObject(std::int32_t pointerId) const;

    // Casts `eventData` through every active ray caster and orders the hits, nearest first.
    void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results);

    // Two clicks closer together than this count as a double click.
    double doubleClickInterval() const { return doubleClickInterval_; }
    void SetDoubleClickInterval(double seconds) { doubleClickInterval_ = seconds; }

private:
    enum class Phase { Down, Move, Up };
    struct QueuedInput {
        Phase phase;
        std::int32_t pointerId;
        glm::vec2 position;
    };
    struct Tracked {
        PointerEventData data;
        glm::vec2 lastCastPosition{0.0f};
        std::int64_t lastCastFrame = -1;
    };

    // The pointer's fresh entry, in a map node a release left behind when there is one.
    Tracked& TrackPointer(std::int32_t pointerId);
    void Press(std::int32_t pointerId, glm::vec2 position);
    void Move(std::int32_t pointerId, glm::vec2 position);
    void Release(std::int32_t pointerId, glm::vec2 position);
    void Cast(Tracked& pointer);
    template <class Handler, class Call>
    bool Send(GameObject& target, Call&& call);

    Scene& scene_;
    std::vector<IRaycaster*> raycasters_;
    std::deque<QueuedInput> queue_;
    // The frame's inputs while they are processed, and the ray casters while they cast: kept between
    // frames so that neither allocates once warm.
    std::deque<QueuedInput> processing_;
    std::vector<IRaycaster*> castingRaycasters_;
    bool casting_ = false;
    std::map<std::int32_t, Tracked> pointers_;
    // Nodes of released pointers, reused by the next presses: a press and release allocate nothing.
    std::vector<std::map<std::int32_t, Tracked>::node_type> releasedPointers_;
    std::vector<RaycastResult> castResults_;
    double doubleClickInterval_ = 0.3;
    // Each pointer id's last click, for counting clicks in a row.
    struct LastClick {
        Ref<GameObject> target;
        double time = 0.0;
        std::int32_t count = 0;
    };
    // By pointer id: a short list, searched in order.
    std::vector<std::pair<std::int32_t, LastClick>> lastClicks_;
    LastClick& LastClickOf(std::int32_t pointerId);
    // Pointers held at once that the lists have room for from the start.
    static constexpr std::size_t kPointersAtOnce = 10;
};

} // namespace Engine
