/*
 * Reports one hit for a position on the screen and keeps pointer state from the events it
 * receives. Raycast, OnPointerDown and OnPointerUp each change both the entry for the event's id
 * and the main pointer. Casts and presses stamp the current frame number, and ManualLateUpdate
 * retires entries whose stamp is older. It therefore has to run after the frame's input; run
 * earlier, it would drop pointers that are still in use. Retired pointers go to a spare list from
 * which FindOrAdd serves new ids.
 */
#include "HyperCasual/Touch/FullScreenInputHandler.h"

#include "Engine/Core/Scene.h"
#include "Engine/Platform/Screen.h"
#include "Engine/Render/Components/Camera.h"

#include <algorithm>
#include <ctime>
#include <iterator>
#include <stdexcept>

namespace Velkor::HyperCasual {

namespace {
// Adds the zone's current UTC offset, daylight saving included, to the time since the epoch, so
// the result reads as local wall-clock time. With an offset of 3600 seconds, 12:00 UTC becomes
// 13:00.
FullScreenInputHandler::DateTime LocalNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto sinceEpoch = duration_cast<microseconds>(now.time_since_epoch());
    return FullScreenInputHandler::DateTime(sinceEpoch + std::chrono::seconds(local.tm_gmtoff));
}
} // namespace

glm::vec2 FullScreenInputHandler::Pointer::NormalizedScreenPosition() const {
    return NormalizePointer(screenPosition_, *screen_);
}

glm::vec2 FullScreenInputHandler::Pointer::DownNormalizedScreenPosition() const {
    return NormalizePointer(downScreenPosition_, *screen_);
}

glm::vec2 FullScreenInputHandler::Pointer::DownNormalizedScreenPositionDelta() const {
    return NormalizedScreenPosition() - DownNormalizedScreenPosition();
}

void FullScreenInputHandler::Pointer::Update(glm::vec2 screenPosition, std::int32_t frame) {
    screenPosition_ = screenPosition;
    updateFrame_ = frame;
}

void FullScreenInputHandler::Pointer::OnDown(glm::vec2 screenPosition, std::int32_t frame) {
    down_ = true;
    updateFrame_ = frame;
    downTime_ = LocalNow();
    // Both positions are set, so the drag deltas start from zero at each press.
    screenPosition_ = screenPosition;
    downScreenPosition_ = screenPosition;
}

const Engine::Screen& FullScreenInputHandler::screen() const {
    const auto* found = scene().FindService<Engine::Screen>();
    if (found == nullptr) {
        throw std::logic_error("FullScreenInputHandler needs the scene's Screen service");
    }
    return *found;
}

std::int32_t FullScreenInputHandler::frame() const {
    return static_cast<std::int32_t>(scene().time().frameCount());
}

FullScreenInputHandler::Pointer& FullScreenInputHandler::mainPointer() {
    if (!mainPointer_) {
        // screen() throws before the assignment happens, so a first use without the service leaves
        // mainPointer_ null and a later call tries again.
        mainPointer_ = std::make_unique<Pointer>(MainPointerId, screen());
        // The per-id pointers of a hand's fingers are made with it, so that presses in play find
        // them ready.
        pointers_.reserve(pointersAtOnce);
        stale_.reserve(pointersAtOnce);
        spares_.reserve(pointersAtOnce);
        while (spares_.size() < pointersAtOnce) {
            // The id is only a placeholder: FindOrAdd overwrites the whole object when it takes a
            // spare.
            spares_.push_back(std::make_shared<Pointer>(MainPointerId, screen()));
        }
    }
    return *mainPointer_;
}

FullScreenInputHandler::IPointer& FullScreenInputHandler::MainPointer() {
    return mainPointer();
}

// The reference is to the object owned by the shared_ptr, not to the vector slot, so it stays
// valid when pointers_ grows.
FullScreenInputHandler::Pointer& FullScreenInputHandler::FindOrAdd(std::int32_t id) {
    const auto found = std::find_if(pointers_.begin(), pointers_.end(),
                                    [id](const auto& entry) { return entry.first == id; });
    if (found != pointers_.end()) {
        return *found->second;
    }
    // A spare nobody holds a view of any more is taken afresh; otherwise a new one.
    const auto spare = std::find_if(spares_.rbegin(), spares_.rend(),
                                    [](const auto& pointer) { return pointer.use_count() == 1; });
    if (spare == spares_.rend()) {
        return *pointers_.emplace_back(id, std::make_shared<Pointer>(id, screen())).second;
    }
    std::shared_ptr<Pointer> taken = std::move(*spare);
    // base() of a reverse iterator is one past the element it denotes, so stepping once more gives
    // the forward iterator to the spare itself.
    spares_.erase(std::next(spare).base());
    *taken = Pointer(id, screen());
    return *pointers_.emplace_back(id, std::move(taken)).second;
}

std::shared_ptr<FullScreenInputHandler::IPointer> FullScreenInputHandler::GetPointer(std::int32_t id) const {
    const auto found = std::find_if(pointers_.begin(), pointers_.end(),
                                    [id](const auto& entry) { return entry.first == id; });
    return found != pointers_.end() ? found->second : nullptr;
}

void FullScreenInputHandler::Raycast(const Engine::PointerEventData& eventData,
                                     std::vector<Engine::RaycastResult>& resultAppendList) {
    const glm::vec2 position = eventData.position;
    const Engine::Screen& current = screen();
    // The right and top edges are outside: pixel columns and rows run from 0 to size - 1.
    if (!(position.x >= 0.0f && position.y >= 0.0f && position.x < static_cast<float>(current.width()) &&
          position.y < static_cast<float>(current.height()))) {
        // A NaN coordinate fails the comparisons and also ends here, before any pointer is
        // touched.
        return;
    }
    Engine::RaycastResult hit;
    hit.gameObject = &gameObject();
    hit.module = this;
    hit.distance = distanceFromCamera;
    // The hit's own place in the shared list: after two earlier results it is 2.
    hit.index = static_cast<float>(resultAppendList.size());
    if (const Engine::Camera* camera = attachedCamera.get()) {
        const glm::vec3 forward = camera->forward();
        hit.worldPosition = camera->transform().position() + forward * distanceFromCamera;
        hit.worldNormal = -forward;
    }
    hit.screenPosition = position;
    hit.displayIndex = 0;
    resultAppendList.push_back(hit);

    const std::int32_t now = frame();
    // The main pointer comes first because its creation fills the spares, so FindOrAdd has one to
    // take even on the very first cast.
    mainPointer().Update(position, now);
    FindOrAdd(eventData.pointerId).Update(position, now);
}

void FullScreenInputHandler::OnPointerDown(const Engine::PointerEventData& eventData) {
    Pointer& pointer = FindOrAdd(eventData.pointerId);
    const std::int32_t now = frame();
    pointer.OnDown(eventData.position, now);
    mainPointer().OnDown(eventData.position, now);
}

void FullScreenInputHandler::OnPointerUp(const Engine::PointerEventData& eventData) {
    // OnUp does not stamp the frame, so a release alone does not keep the entry through
    // ManualLateUpdate.
    FindOrAdd(eventData.pointerId).OnUp();
    mainPointer().OnUp();
}

void FullScreenInputHandler::ManualLateUpdate() {
    Pointer& main = mainPointer();
    const std::int32_t now = frame();
    // Collect first, remove after: the table must not change while it is walked.
    stale_.clear();
    for (const auto& [id, pointer] : pointers_) {
        // When this runs in frame 42, a pointer last stamped in 41 is stale and one stamped in 42
        // stays.
        if (pointer->UpdateFrame() < now) {
            stale_.push_back(id);
        }
    }
    for (const std::int32_t id : stale_) {
        // FindOrAdd searches before it adds, so an id occurs once and each pass removes one entry.
        // The predicate moves the pointer into spares_ before the entry is erased, which keeps the
        // object alive for reuse.
        std::erase_if(pointers_, [this, id](auto& entry) {
            if (entry.first != id) {
                return false;
            }
            spares_.push_back(std::move(entry.second));
            return true;
        });
        main.SetDown(false);
    }
}

glm::vec2 FullScreenInputHandler::NormalizePointer(glm::vec2 screenPosition, const Engine::Screen& screen) {
    // On a 1080 by 2400 screen, (540, 1200) becomes about (0.5, 1.11), so the longer axis can
    // exceed 1.
    const auto shorter = static_cast<float>(std::min(screen.height(), screen.width()));
    return {screenPosition.x / shorter, screenPosition.y / shorter};
}

} // namespace Velkor::HyperCasual
