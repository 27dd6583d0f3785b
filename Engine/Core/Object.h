#pragma once

#include <cstdint>
#include <memory>

namespace Engine {

// Base of everything a weak reference (`Ref<T>`) can point at: game objects and components.
// Refs watch a liveness token and read as null once the object is destroyed. The token is made with
// the first ref: most objects (transforms, plain components) never get one. An object of a scene
// takes its token from the scene's pool, so that a ref made in play allocates nothing and a level's
// teardown does not free a token for each of its objects; one outside any scene (a component made
// to check content) takes it from the heap.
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
    // Objects of a scene make theirs in its pool.
    virtual std::shared_ptr<const bool> MakeToken() const { return std::make_shared<const bool>(true); }

private:
    template <class T>
    friend class Ref;
    friend class ScenePool;

    // What a new ref watches: expired already for a destroyed object. Objects live on the scene's
    // thread, so making the token on demand needs no lock.
    std::weak_ptr<const bool> Watch() const {
        if (destroyed_) {
            return {};
        }
        if (token_ == nullptr) {
            token_ = MakeToken();
        }
        return token_;
    }

    mutable std::shared_ptr<const bool> token_;
    bool destroyed_ = false;
    // The size of the scene pool's block the object was made in (0: not made by a pool), so that
    // the block goes back without the pool searching for it. Sits in padding the object has anyway.
    std::uint32_t poolBlockSize_ = 0;
};

} // namespace Engine
