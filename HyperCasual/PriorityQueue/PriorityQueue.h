#pragma once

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

// A binary heap in one array allocated at construction: the children of slot i are 2i + 1 and 2i + 2,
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
    PriorityQueue(int32_t maxSize, Comparer comparer) : heap_(CheckedSize(maxSize)) {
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
        : heap_(CheckedSize(maxSize)) {
        UseComparer(std::forward<F>(comparer));
    }

    PriorityQueue(int32_t maxSize, int32_t type) requires LessThanComparable<T>
        : order_(type != LargestFirst ? Order::Ascending : Order::Descending), heap_(CheckedSize(maxSize)) {}

    void Push(T x) {
        if (sz_ == static_cast<int32_t>(heap_.size())) {
            throw std::length_error("PriorityQueue::Push: the queue is full");
        }
        int32_t i = sz_++;
        WithOrder([&](auto before) { SiftUp(heap_.data(), i, std::move(x), before); });
    }

    T Pop() {
        RequireElement("PriorityQueue::Pop");
        return WithOrder([&](auto before) { return PopFrom(heap_.data(), sz_, before); });
    }

    const T& Peek() const {
        RequireElement("PriorityQueue::Peek");
        return heap_[0];
    }

    int32_t Count() const { return sz_; }
    int32_t Capacity() const { return static_cast<int32_t>(heap_.size()); }

    bool Contains(const T& x) const {
        for (int32_t i = 0; i < sz_; ++i) {
            if (x == heap_[i]) {
                return true;
            }
        }
        return false;
    }

    // Same outcome as popping every element, without the O(n log n) of doing so; the released slots
    // are reset so the queue keeps no resources of removed elements alive.
    void Clear() {
        for (int32_t i = 0; i < sz_; ++i) {
            heap_[i] = T{};
        }
        sz_ = 0;
    }

    // The elements in the order successive Pop() calls would return them. Works on a copy, so the
    // queue itself is untouched.
    std::vector<T> ToArray() const {
        std::vector<T> work(heap_.begin(), heap_.begin() + sz_);
        std::vector<T> ordered;
        ordered.reserve(work.size());
        int32_t size = sz_;
        WithOrder([&](auto before) {
            while (size > 0) {
                ordered.push_back(PopFrom(work.data(), size, before));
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

    static std::size_t CheckedSize(int32_t maxSize) {
        if (maxSize < 0) {
            throw std::invalid_argument("PriorityQueue: maxSize must not be negative");
        }
        return static_cast<std::size_t>(maxSize);
    }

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

    // Moves x up from the hole at slot i; equal elements do not pass each other.
    template <typename Before>
    static void SiftUp(T* heap, int32_t i, T x, Before before) {
        while (i > 0) {
            int32_t p = (i - 1) / 2;
            if (!before(x, heap[p])) {
                break;
            }
            heap[i] = std::move(heap[p]);
            i = p;
        }
        heap[i] = std::move(x);
    }

    // Removes the root of heap[0, size) and refills the hole with the last element. The hole first
    // runs down the path of earlier children to a leaf (one compare per level; the left child wins
    // ties), then the last element climbs back while it does not order after its parent. It lands in
    // the slot a top-down sift would give it, but the climb is short because it came from the bottom.
    template <typename Before>
    static T PopFrom(T* heap, int32_t& size, Before before) {
        T result = std::move(heap[0]);
        --size;
        if (size == 0) {
            return result;
        }
        T last = std::move(heap[size]);
        // Unsigned indices: halving a parent index is then a single shift.
        const std::size_t count = static_cast<std::size_t>(size);
        std::size_t hole = 0;
        std::size_t child = 1;
        while (child + 1 < count) {
            // The hole's next two levels of grandchildren are contiguous: fetching them now
            // overlaps their cache misses with this level's compare on a large heap.
            if (std::size_t ahead = 4 * child + 3; ahead < count) {
                __builtin_prefetch(heap + ahead);
            }
            if (before(heap[child + 1], heap[child])) {
                ++child;
            }
            heap[hole] = std::move(heap[child]);
            hole = child;
            child = 2 * child + 1;
        }
        if (child < count) {
            heap[hole] = std::move(heap[child]);
            hole = child;
        }
        while (hole > 0) {
            std::size_t parent = (hole - 1) / 2;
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
    std::vector<T> heap_;
    int32_t sz_ = 0;
};

} // namespace Velkor::Collections
