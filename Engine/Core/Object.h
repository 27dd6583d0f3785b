#pragma once

#include <memory>

namespace Engine {

// Base of everything a weak reference (`Ref<T>`) can point at: game objects and components.
// Each object owns a liveness token; refs watch it and read as null once the object is destroyed.
class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    // False from the moment the engine destroys the object (the end of the frame of a Destroy call).
    bool isAlive() const { return static_cast<bool>(alive_); }

protected:
    // Called by the scene when the object is destroyed; every ref to it reads null from now on.
    void MarkDestroyed() { alive_.reset(); }

private:
    template <class T>
    friend class Ref;
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};

} // namespace Engine
