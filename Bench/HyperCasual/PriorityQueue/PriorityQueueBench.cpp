#include "HyperCasual/PriorityQueue/PriorityQueue.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <functional>
#include <queue>
#include <random>
#include <vector>

// Push 1,000,000 random elements, then pop them all, smallest first. The standard adaptor is the
// baseline; its vector is reserved up front so neither side pays for growth inside the loop.
namespace {

constexpr int32_t Elements = 1'000'000;

// Sixteen bytes, the widest element the queue still lays out four children to a node: four of them
// fill a cache line, so it is where a wide node has the most to lose against a binary heap.
struct Wide {
    int32_t key = 0;
    int32_t payload[3] = {};

    friend bool operator<(const Wide& a, const Wide& b) { return a.key < b.key; }
    friend bool operator>(const Wide& a, const Wide& b) { return b.key < a.key; }
};

int32_t KeyOf(int x) {
    return x;
}
int32_t KeyOf(const Wide& x) {
    return x.key;
}

template <typename T>
const std::vector<T>& Input() {
    static const std::vector<T> values = [] {
        std::mt19937 random(2024);
        std::vector<T> v(Elements);
        for (T& x : v) {
            auto key = static_cast<int>(random());
            if constexpr (std::is_same_v<T, Wide>) {
                x = Wide{key, {key, key, key}};
            } else {
                x = key;
            }
        }
        return v;
    }();
    return values;
}

template <typename T>
void RunStd(benchmark::State& state) {
    const std::vector<T>& input = Input<T>();
    for (auto _ : state) {
        std::vector<T> storage;
        storage.reserve(Elements);
        std::priority_queue<T, std::vector<T>, std::greater<>> queue(std::greater<>{}, std::move(storage));
        for (const T& x : input) {
            queue.push(x);
        }
        long long sum = 0;
        while (!queue.empty()) {
            sum += KeyOf(queue.top());
            queue.pop();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * Elements);
}

template <typename T>
void RunVelkor(benchmark::State& state, Velkor::Collections::PriorityQueue<T> (*make)()) {
    const std::vector<T>& input = Input<T>();
    for (auto _ : state) {
        Velkor::Collections::PriorityQueue<T> queue = make();
        for (const T& x : input) {
            queue.Push(x);
        }
        long long sum = 0;
        while (queue.Count() > 0) {
            sum += KeyOf(queue.Pop());
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * Elements);
}

template <typename T>
Velkor::Collections::PriorityQueue<T> SmallestFirst() {
    return Velkor::Collections::PriorityQueue<T>(Elements,
                                                 Velkor::Collections::PriorityQueue<T>::SmallestFirst);
}

void BM_StdPriorityQueue(benchmark::State& state) {
    RunStd<int>(state);
}

void BM_VelkorPriorityQueue(benchmark::State& state) {
    RunVelkor<int>(state, SmallestFirst<int>);
}

void BM_VelkorPriorityQueueComparer(benchmark::State& state) {
    RunVelkor<int>(state, [] {
        return Velkor::Collections::PriorityQueue<int>(
            Elements, [](const int& x, const int& y) { return x < y ? -1 : (y < x ? 1 : 0); });
    });
}

void BM_StdPriorityQueueWide(benchmark::State& state) {
    RunStd<Wide>(state);
}

void BM_VelkorPriorityQueueWide(benchmark::State& state) {
    RunVelkor<Wide>(state, SmallestFirst<Wide>);
}

} // namespace

BENCHMARK(BM_StdPriorityQueue)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VelkorPriorityQueue)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VelkorPriorityQueueComparer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdPriorityQueueWide)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VelkorPriorityQueueWide)->Unit(benchmark::kMillisecond);
