#include "HyperCasual/PriorityQueue/PriorityQueue.h"

#include <benchmark/benchmark.h>
#include <functional>
#include <queue>
#include <random>
#include <vector>

// Push 1,000,000 random ints, then pop them all, smallest first. The standard adaptor is the
// baseline; its vector is reserved up front so neither side pays for growth inside the loop.
namespace {

constexpr int32_t Elements = 1'000'000;

const std::vector<int>& Input() {
    static const std::vector<int> values = [] {
        std::mt19937 random(2024);
        std::vector<int> v(Elements);
        for (int& x : v) {
            x = static_cast<int>(random());
        }
        return v;
    }();
    return values;
}

void BM_StdPriorityQueue(benchmark::State& state) {
    const std::vector<int>& input = Input();
    for (auto _ : state) {
        std::vector<int> storage;
        storage.reserve(Elements);
        std::priority_queue<int, std::vector<int>, std::greater<>> queue(std::greater<>{},
                                                                         std::move(storage));
        for (int x : input) {
            queue.push(x);
        }
        long long sum = 0;
        while (!queue.empty()) {
            sum += queue.top();
            queue.pop();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * Elements);
}

void BM_VelkorPriorityQueue(benchmark::State& state) {
    const std::vector<int>& input = Input();
    for (auto _ : state) {
        Velkor::Collections::PriorityQueue<int> queue(Elements,
                                                      Velkor::Collections::PriorityQueue<int>::SmallestFirst);
        for (int x : input) {
            queue.Push(x);
        }
        long long sum = 0;
        while (queue.Count() > 0) {
            sum += queue.Pop();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * Elements);
}

void BM_VelkorPriorityQueueComparer(benchmark::State& state) {
    const std::vector<int>& input = Input();
    for (auto _ : state) {
        Velkor::Collections::PriorityQueue<int> queue(
            Elements, [](const int& x, const int& y) { return x < y ? -1 : (y < x ? 1 : 0); });
        for (int x : input) {
            queue.Push(x);
        }
        long long sum = 0;
        while (queue.Count() > 0) {
            sum += queue.Pop();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * Elements);
}

} // namespace

BENCHMARK(BM_StdPriorityQueue)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VelkorPriorityQueue)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VelkorPriorityQueueComparer)->Unit(benchmark::kMillisecond);
