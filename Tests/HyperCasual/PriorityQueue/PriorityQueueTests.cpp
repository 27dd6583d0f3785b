/*
 * Checks a fixed-capacity heap whose order comes from either a direction number with operator< or
 * a comparer. Most tests fill a queue and drain it through `PopAll`, comparing the result with a
 * sorted list; a long random run is checked against a multiset after each step. The rest cover
 * what surrounds the ordering: walking without consuming, clearing, searching, letting go of
 * removed elements, and the exceptions for calls outside the contract.
 */
#include "HyperCasual/PriorityQueue/PriorityQueue.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

using Velkor::Collections::PriorityQueue;

namespace {

// Empties the caller's queue, since it is taken by reference, and returns the elements in the
// order they came out.
template <typename T>
std::vector<T> PopAll(PriorityQueue<T>& queue) {
    std::vector<T> popped;
    while (queue.Count() > 0) {
        popped.push_back(queue.Pop());
    }
    return popped;
}

// The capacity equals the number of values, so the queue comes back full and one more Push would
// throw until something is popped or cleared.
PriorityQueue<int> QueueOf(int type, std::initializer_list<int> values) {
    PriorityQueue<int> queue(static_cast<int32_t>(values.size()), type);
    for (int v : values) {
        queue.Push(v);
    }
    return queue;
}

// A type with no ordering of its own: only a comparer can order it.
struct Job {
    int priority;
    std::string name;
};

} // namespace

TEST(PriorityQueue, TypeSelectsDirection) {
    struct Case {
        int type;
        std::vector<int> expected;
    };
    // 0 puts the largest first. 1 and -7 both put the smallest first, so the sign of a nonzero
    // type makes no difference.
    for (const Case& c : {Case{1, {1, 3, 5}}, Case{0, {5, 3, 1}}, Case{-7, {1, 3, 5}}}) {
        PriorityQueue<int> queue = QueueOf(c.type, {5, 1, 3});
        EXPECT_EQ(queue.Peek(), c.expected.front()) << "type " << c.type;
        EXPECT_EQ(PopAll(queue), c.expected) << "type " << c.type;
    }
}

TEST(PriorityQueue, ComparerDecidesTheOrder) {
    // A negative result puts x before y. For priorities 9 and 5 it gives 5 - 9 = -4, so the higher
    // priority leaves first.
    PriorityQueue<Job> queue(4, [](const Job& x, const Job& y) { return y.priority - x.priority; });
    queue.Push({2, "b"});
    queue.Push({9, "a"});
    queue.Push({-4, "d"});
    queue.Push({5, "c"});
    std::string names;
    while (queue.Count() > 0) {
        names += queue.Pop().name;
    }
    EXPECT_EQ(names, "acbd");

    // With a comparer on an ordered type the comparer wins over operator<.
    PriorityQueue<int> byLastDigit(3, [](const int& x, const int& y) { return x % 10 - y % 10; });
    for (int v : {19, 21, 5}) {
        byLastDigit.Push(v);
    }
    EXPECT_EQ(PopAll(byLastDigit), (std::vector<int>{21, 5, 19}));
}

TEST(PriorityQueue, MatchesAMultisetUnderMixedPushAndPop) {
    // The fixed seed makes each run repeat the same sequence, so a failure can be reproduced.
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> value(0, 50); // many duplicates
    // The two directions of operator< and a comparer take separate sift paths; each must keep the heap.
    auto byComparer = [](const int& x, const int& y) { return x < y ? -1 : (y < x ? 1 : 0); };
    for (int type : {0, 1, 2}) {
        // Type 2 is only this loop's mark for the comparer case and is not passed to the queue.
        PriorityQueue<int> queue =
            type == 2 ? PriorityQueue<int>(300, byComparer) : PriorityQueue<int>(300, type);
        std::multiset<int> reference;
        for (int step = 0; step < 5000; ++step) {
            // An empty queue forces a push and a full one a pop, so neither exception can occur.
            // In between, about two steps in three push, which drives the queue towards its
            // capacity of 300.
            bool push = reference.empty() || (reference.size() < 300 && random() % 3 != 0);
            if (push) {
                int v = value(random);
                queue.Push(v);
                reference.insert(v);
            } else {
                int expected = type == 0 ? *reference.rbegin() : *reference.begin(); // the comparer: smallest
                ASSERT_EQ(queue.Peek(), expected);
                ASSERT_EQ(queue.Pop(), expected);
                // Erasing through an iterator removes one copy. Erasing by value would drop all
                // duplicates and put the reference out of step with the queue.
                reference.erase(reference.find(expected));
            }
            ASSERT_EQ(queue.Count(), static_cast<int32_t>(reference.size()));
        }
    }
}

// Every size up to a few full levels, so each way the last group of children can be partly filled is
// popped through, for both node widths: ints sit four children to a node, a 24-byte element two.
TEST(PriorityQueue, PopsInOrderAtEverySize) {
    struct Padded {
        int key = 0;
        int64_t padding[2] = {};
        bool operator<(const Padded& other) const { return key < other.key; }
    };
    static_assert(sizeof(Padded) > 16);
    std::mt19937 random(7);
    // Size 0 is included, so a queue with no capacity must be constructible and drain to an empty
    // list.
    for (int32_t size = 0; size <= 90; ++size) {
        std::vector<int> values(static_cast<std::size_t>(size));
        for (int& v : values) {
            v = static_cast<int>(random() % 40); // duplicates among the children too
        }
        PriorityQueue<int> ints(size, PriorityQueue<int>::SmallestFirst);
        PriorityQueue<Padded> padded(size, PriorityQueue<Padded>::SmallestFirst);
        for (int v : values) {
            ints.Push(v);
            padded.Push(Padded{v, {}});
        }
        std::sort(values.begin(), values.end());
        std::vector<int> paddedKeys;
        while (padded.Count() > 0) {
            paddedKeys.push_back(padded.Pop().key);
        }
        ASSERT_EQ(PopAll(ints), values) << "size " << size;
        ASSERT_EQ(paddedKeys, values) << "size " << size;
    }
}

TEST(PriorityQueue, EnumerationAndToArrayLeaveTheQueueIntact) {
    PriorityQueue<int> queue = QueueOf(1, {5, 1, 3, 4, 2, 4});
    const std::vector<int> ordered{1, 2, 3, 4, 4, 5};

    EXPECT_EQ(queue.ToArray(), ordered);

    std::vector<int> walked;
    for (int v : queue) {
        walked.push_back(v);
    }
    EXPECT_EQ(walked, ordered);

    auto enumerator = queue.GetEnumerator();
    std::vector<int> enumerated;
    // `MoveNext` has to come before the first `Current`, because the enumerator starts ahead of
    // the first element.
    while (enumerator.MoveNext()) {
        enumerated.push_back(enumerator.Current());
    }
    EXPECT_EQ(enumerated, ordered);

    // An abandoned walk keeps every element as well.
    auto abandoned = queue.GetEnumerator();
    ASSERT_TRUE(abandoned.MoveNext());
    EXPECT_EQ(abandoned.Current(), 1);

    // Four walks, one of them abandoned after a single element, have left all six elements in
    // place.
    EXPECT_EQ(queue.Count(), 6);
    EXPECT_EQ(PopAll(queue), ordered);
}

TEST(PriorityQueue, ClearThenRefillToCapacity) {
    PriorityQueue<int> queue = QueueOf(0, {4, 8, 1});
    queue.Clear();
    EXPECT_EQ(queue.Count(), 0);
    EXPECT_FALSE(queue.Contains(8));
    // Three pushes fill the capacity of 3 again, so a `Clear` that failed to free every slot would
    // make one of them throw.
    for (int v : {7, 2, 9}) {
        queue.Push(v);
    }
    EXPECT_EQ(PopAll(queue), (std::vector<int>{9, 7, 2}));
}

TEST(PriorityQueue, ContainsSearchesTheWholeHeap) {
    PriorityQueue<int> queue(15, 1);
    // Descending values in a smallest-first queue make each new element the minimum, so every Push
    // has to sift up to the root.
    for (int v = 15; v >= 1; --v) {
        queue.Push(v);
    }
    for (int v : {1, 8, 15}) {
        EXPECT_TRUE(queue.Contains(v)) << v;
    }
    EXPECT_FALSE(queue.Contains(0));
    EXPECT_FALSE(queue.Contains(16));
}

TEST(PriorityQueue, RemovedElementsAreNotKeptAlive) {
    auto tracked = std::make_shared<int>(1);
    // Shared pointers compare by address, so which of the two leaves first is not fixed. The test
    // pops both before it looks at the count.
    PriorityQueue<std::shared_ptr<int>> queue(4, 1);
    queue.Push(tracked);
    queue.Push(std::make_shared<int>(2));
    queue.Pop();
    queue.Pop();
    // A count of 1 means only the local pointer is left. A slot that kept its old value after Pop
    // would hold the count at 2.
    EXPECT_EQ(tracked.use_count(), 1);

    queue.Push(tracked);
    queue.Clear();
    EXPECT_EQ(tracked.use_count(), 1);
}

TEST(PriorityQueue, OutOfContractCallsThrowAndChangeNothing) {
    PriorityQueue<int> empty(2, 1);
    EXPECT_THROW(empty.Pop(), std::out_of_range);
    EXPECT_THROW(empty.Peek(), std::out_of_range);
    EXPECT_EQ(empty.Count(), 0);

    PriorityQueue<int> full = QueueOf(1, {3, 1});
    EXPECT_EQ(full.Capacity(), 2);
    // 0 would be first in this queue, so a refused Push that still left a trace would show in the
    // pops below.
    EXPECT_THROW(full.Push(0), std::length_error);
    EXPECT_EQ(PopAll(full), (std::vector<int>{1, 3}));

    EXPECT_THROW(PriorityQueue<int>(-1, 1), std::invalid_argument);
    // An empty comparer is refused at construction, before any element has to be compared.
    EXPECT_THROW(PriorityQueue<Job>(1, PriorityQueue<Job>::Comparer{}), std::invalid_argument);
}
