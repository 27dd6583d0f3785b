#pragma once

#include "Engine/Core/BlockPool.h"
#include "Engine/Core/Object.h"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace Engine {

// The memory of one scene's objects: game objects, their transforms and components, the lists they
// keep and their liveness tokens, served by one BlockPool. A level's objects lie together in a few
// slabs, and tearing a tree down hands its blocks back to free lists: the C heap would merge each
// freed block with its neighbours, work that grows with how much is freed at once.
//
// Liveness tokens are the one thing that may outlive the scene (a ref held somewhere else): the
// pool keeps itself while any of its blocks is out and goes with the last of them. Without pooled
// blocks (sanitizer builds), and for blocks larger than the pool serves, the C++ heap is used. Not
// thread-safe: objects live on their scene's thread.
class ScenePool : public std::enable_shared_from_this<ScenePool> {
public:
    // Made only as a shared pointer (Make): the pool's blocks may keep it past its scene.
    struct MadeByMake {
        explicit MadeByMake() = default;
    };
    static std::shared_ptr<ScenePool> Make() { return std::make_shared<ScenePool>(MadeByMake{}); }
    explicit ScenePool(MadeByMake /*key*/) {}
    ~ScenePool();
    ScenePool(const ScenePool&) = delete;
    ScenePool& operator=(const ScenePool&) = delete;

    // Destroys what New made and gives its block back.
    struct Delete {
        ScenePool* pool = nullptr;
        void operator()(Object* object) const noexcept { pool->Destroy(object); }
    };
    template <class T>
    using Ptr = std::unique_ptr<T, Delete>;

    // A standard allocator over the pool, for the lists that objects keep; one made without a pool
    // uses the heap.
    template <class T>
    class Allocator {
    public:
        using value_type = T;
        using propagate_on_container_move_assignment = std::true_type;
        using propagate_on_container_swap = std::true_type;

        Allocator() = default;
        explicit Allocator(ScenePool* pool) : pool_(pool) {}
        template <class U>
        Allocator(const Allocator<U>& other) : pool_(other.pool()) {}

        T* allocate(std::size_t count) {
            static_assert(alignof(T) <= BlockPool::kAlignment);
            if (count > static_cast<std::size_t>(-1) / sizeof(T)) {
                throw std::bad_array_new_length();
            }
            const std::size_t bytes = count * sizeof(T);
            return static_cast<T*>(pool_ != nullptr ? pool_->Allocate(bytes) : ::operator new(bytes));
        }
        void deallocate(T* block, std::size_t count) noexcept {
            if (pool_ != nullptr) {
                pool_->Free(block, count * sizeof(T));
            } else {
                ::operator delete(block);
            }
        }

        ScenePool* pool() const { return pool_; }
        template <class U>
        friend bool operator==(const Allocator& a, const Allocator<U>& b) {
            return a.pool() == b.pool();
        }

    private:
        ScenePool* pool_ = nullptr;
    };

    // Makes a T in a block of the pool.
    template <std::derived_from<Object> T, class... Args>
    Ptr<T> New(Args&&... args) {
        static_assert(alignof(T) <= BlockPool::kAlignment && sizeof(T) <= UINT32_MAX);
        void* block = Allocate(sizeof(T));
        try {
            T* made = ::new (block) T(std::forward<Args>(args)...);
            made->poolBlockSize_ = static_cast<std::uint32_t>(sizeof(T));
            return Ptr<T>(made, Delete{this});
        } catch (...) {
            Free(block, sizeof(T));
            throw;
        }
    }

    // A liveness token for an object of the scene (see Object), in a block of the pool.
    std::shared_ptr<const bool> NewToken();

    // At least `size` bytes aligned to BlockPool::kAlignment; never null.
    void* Allocate(std::size_t size);
    // Takes back a block that Allocate made with `size` bytes.
    void Free(void* block, std::size_t size) noexcept;

    // Blocks handed out and not yet freed, pooled or from the heap.
    std::size_t liveBlocks() const { return live_; }

private:
    void Destroy(Object* object) noexcept;

    BlockPool blocks_;
    std::size_t live_ = 0;
    // Set while blocks are out, so that tokens outliving the scene still find their pool.
    std::shared_ptr<ScenePool> self_;
};

} // namespace Engine
