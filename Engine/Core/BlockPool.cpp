#include "Engine/Core/BlockPool.h"

#include <algorithm>

namespace Engine {

BlockPool::~BlockPool() = default;

namespace {
// Every 16 bytes up to 256, then four sizes to each doubling: at most a fifth of a block is slack.
constexpr std::array<std::size_t, BlockPool::kClassCount> kClassSizes = [] {
    std::array<std::size_t, BlockPool::kClassCount> table{};
    std::size_t at = 0;
    for (std::size_t size = 16; size <= 256; size += 16) {
        table[at++] = size;
    }
    for (std::size_t base = 256; base < BlockPool::kLargestBlock; base *= 2) {
        for (std::size_t quarter = 1; quarter <= 4; ++quarter) {
            table[at++] = base + base / 4 * quarter;
        }
    }
    return table;
}();
static_assert(kClassSizes.back() == BlockPool::kLargestBlock);

// Every class size is a multiple of 16, so all sizes of one 16-byte step share a class: a table by
// step finds it at once, where a search would cost each allocation and free several branches.
constexpr std::size_t kStep = 16;
constexpr std::array<std::uint8_t, BlockPool::kLargestBlock / kStep> kClassByStep = [] {
    std::array<std::uint8_t, BlockPool::kLargestBlock / kStep> table{};
    std::size_t sizeClass = 0;
    for (std::size_t step = 0; step < table.size(); ++step) {
        while (kClassSizes[sizeClass] < (step + 1) * kStep) {
            ++sizeClass;
        }
        table[step] = static_cast<std::uint8_t>(sizeClass);
    }
    return table;
}();
} // namespace

const std::array<std::size_t, BlockPool::kClassCount>& BlockPool::ClassSizes() {
    return kClassSizes;
}

std::size_t BlockPool::ClassOf(std::size_t size) {
    return kClassByStep[(size - 1) / kStep];
}

void* BlockPool::Allocate(std::size_t size) {
    if (size == 0 || size > kLargestBlock) {
        return nullptr;
    }
    const std::size_t index = ClassOf(size);
    SizeClass& sizeClass = classes_[index];
    void* block = nullptr;
    if (!sizeClass.free.empty()) {
        block = sizeClass.free.back();
        sizeClass.free.pop_back();
    } else {
        if (sizeClass.uncarved == sizeClass.end) {
            Grow(index);
        }
        block = reinterpret_cast<void*>(sizeClass.uncarved);
        sizeClass.uncarved += ClassSizes()[index];
    }
    ++liveBlocks_;
    return block;
}

void BlockPool::Grow(std::size_t index) {
    SizeClass& sizeClass = classes_[index];
    const std::size_t blockSize = ClassSizes()[index];
    const std::size_t count = std::max((minSlabBytes_ + blockSize - 1) / blockSize, sizeClass.blocks / 2);
    const std::size_t bytes = count * blockSize;
    // Left uninitialised: a slab's pages become resident only as its blocks are carved, not all at
    // once by zeroing memory that no caller expects to be zero.
    Slab slab{0, 0, index, std::unique_ptr<std::byte[]>(new std::byte[bytes + kAlignment - 1])};
    const auto raw = reinterpret_cast<std::uintptr_t>(slab.memory.get());
    slab.begin = (raw + kAlignment - 1) & ~(std::uintptr_t{kAlignment} - 1);
    slab.end = slab.begin + bytes;
    // Only a class whose slabs are carved to their ends grows, so carving moves on to the new one.
    sizeClass.uncarved = slab.begin;
    sizeClass.end = slab.end;
    sizeClass.blocks += count;
    // Every block of the class fits on the stack, so freeing never grows it.
    sizeClass.free.reserve(sizeClass.blocks);
    slabBytes_ += bytes + kAlignment - 1;
    const auto at =
        std::upper_bound(slabs_.begin(), slabs_.end(), slab.begin,
                         [](std::uintptr_t begin, const Slab& other) { return begin < other.begin; });
    slabs_.insert(at, std::move(slab));
}

const BlockPool::Slab* BlockPool::SlabOf(const void* block) const {
    const auto address = reinterpret_cast<std::uintptr_t>(block);
    const auto after = std::upper_bound(slabs_.begin(), slabs_.end(), address,
                                        [](std::uintptr_t at, const Slab& slab) { return at < slab.begin; });
    if (after == slabs_.begin()) {
        return nullptr;
    }
    const Slab& slab = *(after - 1);
    return address < slab.end ? &slab : nullptr;
}

void BlockPool::ReserveClassesUpTo(std::size_t size) {
    for (std::size_t index = 0; index < kClassCount && ClassSizes()[index] <= size; ++index) {
        if (classes_[index].blocks == 0) {
            Grow(index);
        }
    }
}

bool BlockPool::Owns(const void* block) const {
    return SlabOf(block) != nullptr;
}

bool BlockPool::Free(void* block) {
    const Slab* slab = SlabOf(block);
    if (slab == nullptr) {
        return false;
    }
    classes_[slab->sizeClass].free.push_back(block);
    --liveBlocks_;
    return true;
}

void BlockPool::Free(void* block, std::size_t size) {
    classes_[ClassOf(size)].free.push_back(block);
    --liveBlocks_;
}

} // namespace Engine
