#include "Engine/Core/ScenePool.h"

#include "Engine/Core/BlockPooling.h"

namespace Engine {

ScenePool::~ScenePool() = default;

std::shared_ptr<const bool> ScenePool::NewToken() {
    return std::allocate_shared<const bool>(Allocator<bool>(this), true);
}

void ScenePool::Destroy(Object* object) noexcept {
    // The block starts at the most derived object, where a base with a vtable of its own may not;
    // its size is the most derived type's.
    void* block = dynamic_cast<void*>(object);
    const std::size_t size = object->poolBlockSize_;
    std::destroy_at(object);
    Free(block, size);
}

// Pooled or not follows from the size alone, so a block goes back to where it came from without the
// pool looking for it.
namespace {
bool Pooled(std::size_t size) {
    return kPoolsBlocks && size > 0 && size <= BlockPool::kLargestBlock;
}
} // namespace

void* ScenePool::Allocate(std::size_t size) {
    void* block = Pooled(size) ? blocks_.Allocate(size) : ::operator new(size);
    if (live_++ == 0) {
        self_ = shared_from_this();
    }
    return block;
}

void ScenePool::Free(void* block, std::size_t size) noexcept {
    if (block == nullptr) {
        return;
    }
    if (Pooled(size)) {
        blocks_.Free(block, size);
    } else {
        ::operator delete(block);
    }
    if (--live_ == 0) {
        // The last block is back: the pool goes now unless its scene still holds it. Nothing of the
        // pool is touched after this.
        const auto last = std::move(self_);
    }
}

} // namespace Engine
