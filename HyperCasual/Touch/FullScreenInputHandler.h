#pragma once

#include "Engine/Core/Ref.h"
#include "Engine/Input/BaseRaycaster.h"
#include "Engine/Input/EventHandlers.h"
#include "Engine/Render/Components/Camera.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <glm/vec2.hpp>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {
class Screen;
}

namespace Velkor::HyperCasual {

// The whole screen as one touch surface. As a ray caster it reports a hit for every pointer position
// inside the screen, so presses and releases anywhere reach it without a collider or UI element. It keeps
// one pointer per pointer id and a main pointer that merges them all: any press presses it, any release
// releases it, and its position follows whichever pointer was reported last. The game reads only the
// main pointer.
class FullScreenInputHandler : public Engine::BaseRaycaster,
                               public Engine::IPointerDownHandler,
                               public Engine::IPointerUpHandler {
public:
    // Wall-clock local date and time, to the microsecond.
    using DateTime = std::chrono::local_time<std::chrono::microseconds>;
    // The earliest date a pointer reports before its first press; subtracting it from any date of
    // this era does not overflow.
    static constexpr DateTime MinDate =
        std::chrono::local_days{std::chrono::year{1} / std::chrono::January / 1};
    static constexpr std::int32_t MainPointerId = std::numeric_limits<std::int32_t>::min();

    // A read-only view of one pointer.
    class IPointer {
    public:
        virtual ~IPointer() = default;
        // Pixels of the pointer events' screen, origin bottom-left.
        virtual glm::vec2 ScreenPosition() const = 0;
        // ScreenPosition divided by the shorter screen side.
        virtual glm::vec2 NormalizedScreenPosition() const = 0;
        // Where the last press (or the last ResetDownPointer) was.
        virtual glm::vec2 DownScreenPosition() const = 0;
        virtual glm::vec2 DownNormalizedScreenPosition() const = 0;
        virtual glm::vec2 DownScreenPositionDelta() const = 0;
        // Each position normalised first, then subtracted.
        virtual glm::vec2 DownNormalizedScreenPositionDelta() const = 0;
        virtual bool Down() const = 0;
        virtual std::int32_t Id() const = 0;
        virtual DateTime DownTime() const = 0;
        // Measures the deltas from the current position from now on; Down and DownTime stay.
        virtual void ResetDownPointer() = 0;
    };

    class Pointer final : public IPointer {
    public:
        // `screen` is what positions are normalised by; it must outlive the pointer.
        Pointer(std::int32_t id, const Engine::Screen& screen) : id_(id), screen_(&screen) {}

        glm::vec2 ScreenPosition() const override { return screenPosition_; }
        void SetScreenPosition(glm::vec2 position) { screenPosition_ = position; }
        glm::vec2 NormalizedScreenPosition() const override;
        glm::vec2 DownScreenPosition() const override { return downScreenPosition_; }
        void SetDownScreenPosition(glm::vec2 position) { downScreenPosition_ = position; }
        glm::vec2 DownNormalizedScreenPosition() const override;
        glm::vec2 DownScreenPositionDelta() const override { return screenPosition_ - downScreenPosition_; }
        glm::vec2 DownNormalizedScreenPositionDelta() const override;
        bool Down() const override { return down_; }
        void SetDown(bool down) { down_ = down; }
        std::int32_t Id() const override { return id_; }
        void SetId(std::int32_t id) { id_ = id; }
        DateTime DownTime() const override { return downTime_; }
        void SetDownTime(DateTime time) { downTime_ = time; }
        std::int32_t UpdateFrame() const { return updateFrame_; }
        void SetUpdateFrame(std::int32_t frame) { updateFrame_ = frame; }
        void ResetDownPointer() override { downScreenPosition_ = screenPosition_; }

        // A cast saw the pointer at `screenPosition` in `frame`.
        void Update(glm::vec2 screenPosition, std::int32_t frame);
        void OnDown(glm::vec2 screenPosition, std::int32_t frame);
        void OnUp() { down_ = false; }

    private:
        glm::vec2 screenPosition_{0.0f};
        glm::vec2 downScreenPosition_{0.0f};
        bool down_ = false;
        DateTime downTime_ = MinDate;
        std::int32_t id_;
        std::int32_t updateFrame_ = 0;
        const Engine::Screen* screen_;
    };

    // Editor-set: the camera the hits are reported for, and the distance every hit reports.
    Engine::Ref<Engine::Camera> attachedCamera;
    float distanceFromCamera = 0.0f;

    // Never null; created on first use and never replaced.
    IPointer& MainPointer();
    // Every per-id pointer in the table, in table order, as it is now.
    std::vector<std::shared_ptr<IPointer>> GetPointers() const {
        std::vector<std::shared_ptr<IPointer>> pointers;
        pointers.reserve(pointers_.size());
        for (const auto& entry : pointers_) {
            pointers.push_back(entry.second);
        }
        return pointers;
    }
    // The pointer with that id, or null; never adds one. A view taken from here keeps the pointer's
    // last state after it leaves the table.
    std::shared_ptr<IPointer> GetPointer(std::int32_t id) const;

    void Raycast(const Engine::PointerEventData& eventData,
                 std::vector<Engine::RaycastResult>& resultAppendList) override;
    Engine::Camera* eventCamera() const override { return attachedCamera.get(); }
    void OnPointerDown(const Engine::PointerEventData& eventData) override;
    void OnPointerUp(const Engine::PointerEventData& eventData) override;

    // For an owner to call once a frame after all frame updates: drops pointers that were neither cast
    // nor pressed this frame, and releases the main pointer if there was any.
    void ManualLateUpdate();

    // A screen position divided by the shorter side of `screen`, so both axes share one scale.
    static glm::vec2 NormalizePointer(glm::vec2 screenPosition, const Engine::Screen& screen);

    template <class V>
    void Fields(V& v) {
        v("attachedCamera", attachedCamera);
        v("distanceFromCamera", distanceFromCamera);
    }

private:
    Pointer& mainPointer();
    Pointer& FindOrAdd(std::int32_t id);
    const Engine::Screen& screen() const;
    std::int32_t frame() const;

    // Per-id pointers in the order their ids were first seen.
    std::vector<std::pair<std::int32_t, std::shared_ptr<Pointer>>> pointers_;
    std::unique_ptr<Pointer> mainPointer_;
    // Pointers that left the table, taken again by new ids once no view holds them; and the scratch
    // list of ManualLateUpdate.
    std::vector<std::shared_ptr<Pointer>> spares_;
    std::vector<std::int32_t> stale_;
    // Fingers at once that the lists and spares are made for with the main pointer.
    static constexpr std::size_t pointersAtOnce = 10;
};

} // namespace Velkor::HyperCasual
