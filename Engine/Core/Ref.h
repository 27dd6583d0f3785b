#pragma once

#include "Engine/Core/Object.h"

#include <memory>
#include <type_traits>

namespace Engine {

// A weak handle to a game object or component. It never owns; it reads as null once its target
// has been destroyed, so components can hold each other without dangling pointers.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    Ref(T& target) { Reset(&target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        Reset(other.get());
    }

    T* get() const { return alive_.expired() ? nullptr : target_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    void Reset(T* target = nullptr) {
        target_ = target;
        alive_ =
            target != nullptr ? static_cast<const Object*>(target)->Watch() : std::weak_ptr<const bool>();
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    T* target_ = nullptr;
    std::weak_ptr<const bool> alive_;
};

} // namespace Engine
