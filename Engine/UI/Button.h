#pragma once

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/Input/EventHandlers.h"
#include "Engine/UI/Graphic.h"

#include <functional>
#include <vector>

namespace Engine {

// A pressable UI element: a press and release of the left button or a finger over it runs its
// click listeners, while it is interactable. It tints its target graphic (by default the graphic on
// its own object) while pressed and while not interactable. The graphic is what takes the press, so
// the button's object (or a child) needs one with raycastTarget on.
class Button final : public Behaviour,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler {
public:
    // The click listeners, run in the order they were added.
    class ButtonClickedEvent {
    public:
        void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
        void RemoveAllListeners() { listeners_.clear(); }
        std::size_t listenerCount() const { return listeners_.size(); }
        void Invoke() const;

    private:
        std::vector<std::function<void()>> listeners_;
    };

    ButtonClickedEvent& onClick() { return onClick_; }

    bool interactable() const { return interactable_; }
    void SetInteractable(bool interactable);

    Graphic* targetGraphic() const { return targetGraphic_.get(); }
    void SetTargetGraphic(Graphic* graphic);

    void Awake() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEventData& eventData) override;
    void OnPointerUp(const PointerEventData& eventData) override;
    void OnPointerClick(const PointerEventData& eventData) override;

    template <class V>
    void Fields(V& v) {
        bool isEnabled = enabled();
        v("enabled", isEnabled);
        SetEnabled(isEnabled);
        v("interactable", interactable_);
        v("targetGraphic", targetGraphic_);
    }

    static constexpr Color kPressedTint{0.78f, 0.78f, 0.78f, 1.0f};
    static constexpr Color kDisabledTint{0.78f, 0.78f, 0.78f, 0.5f};

private:
    void UpdateTint();

    ButtonClickedEvent onClick_;
    bool interactable_ = true;
    bool pressed_ = false;
    Ref<Graphic> targetGraphic_;
};

} // namespace Engine
