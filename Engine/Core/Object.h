#pragma once

#include <memory>

namespace Engine {

// Base of everything a weak reference (`Ref<T>`) can point at: game objects and components.
// Refs watch a liveness token and read as null once the object is destroyed. The token is made when
// the first ref is: most objects (transforms, plain components) never get one, and a level's worth
// of tokens would be a level's worth of small allocations to make and free again.
class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    // False from the moment the engine destroys the object (the end of the frame of a Destroy call).
    bool isAlive() const { return !destroyed_; }

protected:
    // Called by the scene when the object is destroyed; every ref to it reads null from now on.
    void MarkDestroyed() {
        destroyed_ = true;
        token_.reset();
    }

private:
    template <class T>
    friend class Ref;
    // What a new ref watches: expired already for a destroyed object. Objects live on the scene's
    // thread, so making the token on demand needs no lock.
    std::weak_ptr<const bool> Watch() const {
        if (destroyed_) {
            return {};
        }
        if (token_ == nullptr) {
            token_ = std::make_shared<const bool>(true);
        }
        return token_;
    }

    mutable std::shared_ptr<const bool> token_;
    bool destroyed_ = false;
};

} // namespace Engine
