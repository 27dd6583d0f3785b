#pragma once

#include "HyperCasual/PriorityQueue/CacheLineAllocator.h"

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Velkor::Collections {

// T's own ordering, as the queue uses it when no comparer is given.
template <typename T>
concept LessThanComparable = requires(const T& a, const T& b) {
    { a < b } -> std::convertible_to<bool>;
};

// A d-ary heap in one array allocated at construction: the children of node i are d·i + 1 to d·i + d,
// and the root is the element that compares lowest. Ordering comes either from an explicit comparer
// or from T's own operator< in the direction chosen by `type` (0 = largest first, otherwise smallest
// first). Push, Pop and Peek never allocate. Not thread-safe.
template <typename T>
class PriorityQueue {
public:
    // Negative, zero or positive as x orders before, with or after y.
    using Comparer = std::function<int32_t(const T& x, const T& y)>;

    // Largest first when passed as `type`; any other value orders smallest first.
    static constexpr int32_t LargestFirst = 0;
    static constexpr int32_t SmallestFirst = 1;

    // An empty comparer counts as none: an ordered T then comes out largest first.
    PriorityQueue(int32_t maxSize, Comparer comparer) : slots_(SlotsFor(maxSize)) {
        if (comparer) {
            UseComparer(std::move(comparer));
        } else if constexpr (!NaturallyOrdered) {
            throw std::invalid_argument("PriorityQueue: a type without operator< needs a comparer");
        }
    }

    // Any other callable with the Comparer's signature (a lambda, a function object) is kept as its
    // own type, so the sift loops call it directly instead of through a std::function.
    template <typename F>
    requires(!std::is_same_v<std::decay_t<F>, Comparer> && !std::is_pointer_v<std::decay_t<F>> &&
             std::is_invocable_r_v<int32_t, F&, const T&, const T&>)
        PriorityQueue(int32_t maxSize, F&& comparer)
        : slots_(SlotsFor(maxSize)) {
        UseComparer(std::forward<F>(comparer));
    }

    PriorityQueue(int32_t maxSize, int32_t type) requires LessThanComparable<T>
        : order_(type != LargestFirst ? Order::Ascending : Order::Descending), slots_(SlotsFor(maxSize)) {}

    void Push(T x) {
        if (sz_ == Capacity()) {
            throw std::length_error("PriorityQueue::Push: the queue is full");
        }
        int32_t i = sz_++;
        WithOrder([&](auto before) { SiftUp(Heap(), i, std::move(x), before); });
    }

    T Pop() {
        RequireElement("PriorityQueue::Pop");
        return WithOrder([&](auto before) { return PopFrom(Heap(), sz_, before); });
    }

    const T& Peek() const {
        RequireElement("PriorityQueue::Peek");
        return Heap()[0];
    }

    int32_t Count() const { return sz_; }
    int32_t Capacity() const { return static_cast<int32_t>(slots_.size() - RootSlot); }

    bool Contains(const T& x) const {
        const T* heap = Heap();
        for (int32_t i = 0; i < sz_; ++i) {
            if (x == heap[i]) {
                return true;
            }
        }
        return false;
    }

    // Same outcome as popping every element, without the O(n log n) of doing so; the released slots
    // are reset so the queue keeps no resources of removed elements alive.
    void Clear() {
        T* heap = Heap();
        for (int32_t i = 0; i < sz_; ++i) {
            heap[i] = T{};
        }
        sz_ = 0;
    }

    // The elements in the order successive Pop() calls would return them. Works on a copy, so the
    // queue itself is untouched.
    std::vector<T> ToArray() const {
        Slots work(slots_.begin(), slots_.begin() + RootSlot + sz_);
        std::vector<T> ordered;
        ordered.reserve(static_cast<std::size_t>(sz_));
        int32_t size = sz_;
        WithOrder([&](auto before) {
            while (size > 0) {
                ordered.push_back(PopFrom(work.data() + RootSlot, size, before));
            }
        });
        return ordered;
    }

    // Walks a snapshot taken when the enumerator is made: the queue keeps all its elements even if
    // the walk is abandoned. Changing the queue during a walk does not affect the snapshot.
    class Enumerator {
    public:
        bool MoveNext() {
            if (next_ >= items_.size()) {
                return false;
            }
            current_ = next_++;
            return true;
        }
        const T& Current() const { return items_.at(current_); }

    private:
        friend class PriorityQueue;
        explicit Enumerator(std::vector<T> items) : items_(std::move(items)) {}

        std::vector<T> items_;
        std::size_t next_ = 0;
        std::size_t current_ = static_cast<std::size_t>(-1);
    };

    Enumerator GetEnumerator() const { return Enumerator(ToArray()); }

    // Range-for support over the same snapshot; copies of an iterator share it.
    class Iterator {
    public:
        using value_type = T;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;
        const T& operator*() const { return (*items_)[index_]; }
        const T* operator->() const { return &(*items_)[index_]; }
        Iterator& operator++() {
            ++index_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator previous = *this;
            ++index_;
            return previous;
        }
        friend bool operator==(const Iterator& it, std::default_sentinel_t) {
            return it.items_ == nullptr || it.index_ >= it.items_->size();
        }

    private:
        friend class PriorityQueue;
        explicit Iterator(std::shared_ptr<const std::vector<T>> items) : items_(std::move(items)) {}

        std::shared_ptr<const std::vector<T>> items_;
        std::size_t index_ = 0;
    };

    Iterator begin() const { return Iterator(std::make_shared<const std::vector<T>>(ToArray())); }
    std::default_sentinel_t end() const { return {}; }

private:
    static constexpr bool NaturallyOrdered = LessThanComparable<T>;

    // Four children a node while four elements fit in a cache line: the heap is half as deep as a
    // binary one, and the children a pop compares are one fetch. Larger elements stay binary, where
    // four children would span several lines for the same saving in depth.
    static constexpr std::size_t Arity = sizeof(T) <= 16 ? 4 : 2;

    // The root sits this many slots into the line-aligned array. With d·d - d - 1 slots before it,
    // every node's d children start on a boundary of d elements and every node's d·d grandchildren on
    // one of d·d elements: where d elements divide a cache line, a group of children never straddles
    // two lines, and the prefetched blocks below are whole lines.
    static constexpr std::size_t RootSlot = Arity * Arity - Arity - 1;

    using Slots = std::vector<T, CacheLineAllocator<T>>;

    static std::size_t SlotsFor(int32_t maxSize) {
        if (maxSize < 0) {
            throw std::invalid_argument("PriorityQueue: maxSize must not be negative");
        }
        return RootSlot + static_cast<std::size_t>(maxSize);
    }

    T* Heap() { return slots_.data() + RootSlot; }
    const T* Heap() const { return slots_.data() + RootSlot; }

    void RequireElement(const char* operation) const {
        if (sz_ == 0) {
            throw std::out_of_range(std::string(operation) + ": the queue is empty");
        }
    }

    enum class Order : uint8_t { Descending, Ascending, ByComparer };

    // Picks the ordering once per operation and hands the sift loops a plain "orders before" test,
    // so no compare inside a loop asks which ordering applies.
    template <typename Body>
    decltype(auto) WithOrder(Body&& body) const {
        if constexpr (NaturallyOrdered) {
            if (order_ == Order::Ascending) {
                return body([](const T& a, const T& b) { return a < b; });
            }
            if (order_ == Order::Descending) {
                return body([](const T& a, const T& b) { return b < a; });
            }
        }
        return body(comparerOps_.get());
    }

    // The operations that depend on a comparer, compiled for its concrete type. Picking the
    // comparer costs one indirect call per Push or Pop; every compare inside is a direct call.
    struct ComparerOps {
        virtual ~ComparerOps() = default;
        virtual void SiftUp(T* heap, int32_t i, T x) const = 0;
        virtual T PopFrom(T* heap, int32_t& size) const = 0;
    };

    template <typename F>
    struct ComparerOpsFor final : ComparerOps {
        explicit ComparerOpsFor(F f) : compare(std::move(f)) {}
        void SiftUp(T* heap, int32_t i, T x) const override {
            PriorityQueue::SiftUp(heap, i, std::move(x), Before());
        }
        T PopFrom(T* heap, int32_t& size) const override {
            return PriorityQueue::PopFrom(heap, size, Before());
        }
        auto Before() const {
            return [this](const T& a, const T& b) { return static_cast<int32_t>(compare(a, b)) < 0; };
        }
        // Mutable: a std::function may hold a callable whose call operator is not const.
        mutable F compare;
    };

    template <typename F>
    void UseComparer(F&& comparer) {
        // Shared, not copied, by copies of the queue: the comparer is never changed after this.
        comparerOps_ = std::make_shared<const ComparerOpsFor<std::decay_t<F>>>(std::forward<F>(comparer));
        order_ = Order::ByComparer;
    }

    static void SiftUp(T* heap, int32_t i, T x, const ComparerOps* ops) {
        ops->SiftUp(heap, i, std::move(x));
    }
    static T PopFrom(T* heap, int32_t& size, const ComparerOps* ops) { return ops->PopFrom(heap, size); }

    // Moves x up from the hole at node i; equal elements do not pass each other.
    template <typename Before>
    static void SiftUp(T* heap, int32_t i, T x, Before before) {
        std::size_t hole = static_cast<std::size_t>(i);
        while (hole > 0) {
            std::size_t parent = (hole - 1) / Arity;
            if (!before(x, heap[parent])) {
                break;
            }
            heap[hole] = std::move(heap[parent]);
            hole = parent;
        }
        heap[hole] = std::move(x);
    }

    // The child among the full group heap[first, first + Arity) that orders first; the earliest wins
    // ties. Which child wins is a coin toss on random keys, so the choice is index arithmetic on the
    // compare results rather than jumps that would mispredict half the time.
    template <typename Before>
    static std::size_t FirstOfChildren(const T* heap, std::size_t first, Before& before) {
        auto orders = [&](std::size_t a, std::size_t b) {
            return Opaque(static_cast<std::size_t>(before(heap[a], heap[b])));
        };
        if constexpr (Arity == 4) {
            std::size_t left = first + orders(first + 1, first);
            std::size_t right = first + 2 + orders(first + 3, first + 2);
            std::size_t takeRight = 0 - orders(right, left);
            return Opaque(left + ((right - left) & takeRight));
        } else {
            return Opaque(first + orders(first + 1, first));
        }
    }

    // Hides a value from the optimiser. Left to itself, GCC turns the arithmetic above back into
    // jumps: it keeps the children it has loaded and picks among them by branching (and a comparer
    // written with ?: arrives as branches already). Costs no instruction.
    static std::size_t Opaque(std::size_t value) {
#if defined(__GNUC__)
        asm("" : "+r"(value));
#endif
        return value;
    }

    // The children of the group starting at `first` are one contiguous block, and so are their
    // children. Fetching that second block while this level's compares run gives its cache misses two
    // levels' time to land; one level ahead is too little on a heap beyond the cache, three fetch more
    // lines than they save. Never reaches past the elements in use.
    static void PrefetchTwoLevelsBelow(const T* heap, std::size_t first, std::size_t count) {
        constexpr std::size_t Block = Arity * Arity * Arity;
        constexpr std::size_t PerLine =
            std::max<std::size_t>(1, CacheLineAllocator<T>::LineBytes / sizeof(T));
        const std::size_t start = Arity * (Arity * first + 1) + 1;
        if (start >= count) {
            return;
        }
        for (std::size_t k = 0; k < Block; k += PerLine) {
            __builtin_prefetch(heap + std::min(start + k, count - 1));
        }
    }

    // Removes the root of heap[0, size) and refills the hole with the last element. The hole first
    // runs down to a leaf, always to the child that orders first, then the last element climbs back
    // while its parent does not order before it. It lands where a top-down sift would put it, without
    // a compare against it at every level on the way down: having come from the bottom, it rarely
    // climbs far.
    template <typename Before>
    static T PopFrom(T* heap, int32_t& size, Before before) {
        T result = std::move(heap[0]);
        --size;
        if (size == 0) {
            return result;
        }
        T last = std::move(heap[size]);
        const std::size_t count = static_cast<std::size_t>(size);
        std::size_t hole = 0;
        std::size_t first = 1; // the hole's first child
        while (first + Arity <= count) {
            PrefetchTwoLevelsBelow(heap, first, count);
            std::size_t child = FirstOfChildren(heap, first, before);
            heap[hole] = std::move(heap[child]);
            hole = child;
            first = Arity * child + 1;
        }
        if (first < count) {
            // A last group with fewer than Arity children.
            std::size_t child = first;
            for (std::size_t c = first + 1; c < count; ++c) {
                if (before(heap[c], heap[child])) {
                    child = c;
                }
            }
            heap[hole] = std::move(heap[child]);
            hole = child;
        }
        while (hole > 0) {
            std::size_t parent = (hole - 1) / Arity;
            if (before(heap[parent], last)) {
                break;
            }
            heap[hole] = std::move(heap[parent]);
            hole = parent;
        }
        heap[hole] = std::move(last);
        return result;
    }

    std::shared_ptr<const ComparerOps> comparerOps_;
    Order order_ = Order::Descending;
    Slots slots_;
    int32_t sz_ = 0;
};

} // namespace Velkor::Collections
