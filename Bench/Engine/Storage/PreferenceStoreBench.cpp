/*
 * Measures saving preferences against the disk's own speed, taken as a small in-place write
 * followed by fdatasync. The changing-save benchmark samples that floor in its own temporary
 * directory first, then reports its mean time per save as a multiple of it. Another benchmark
 * calls Save again and again with nothing set in between.
 */
#include "Engine/Storage/PreferenceStore.h"
#include "Tests/Support/TempDirectory.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::size_t kTextSize = 500;

// The floor for any durable save: rewrite a small file in place and wait for the disk.
double MedianFsyncSeconds(const std::filesystem::path& directory) {
    const std::string bytes(kTextSize + 64, 'b');
    const int fd = ::open((directory / "baseline").c_str(), O_CREAT | O_RDWR, 0644);
    std::vector<double> samples;
    for (int i = 0; i < 101; ++i) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(::pwrite(fd, bytes.data(), bytes.size(), 0));
        ::fdatasync(fd);
        samples.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    ::close(fd);
    // With 101 samples, index 50 is the exact middle; nth_element puts it there without a full
    // sort, and a few slow writes barely move it.
    std::nth_element(samples.begin(), samples.begin() + 50, samples.end());
    return samples[50];
}

void BM_FsyncBaseline(benchmark::State& state) {
    const TestSupport::TempDirectory directory{"tarnwick-bench"};
    const std::string bytes(kTextSize + 64, 'b');
    const int fd = ::open((directory.path() / "baseline").c_str(), O_CREAT | O_RDWR, 0644);
    for (auto _ : state) {
        benchmark::DoNotOptimize(::pwrite(fd, bytes.data(), bytes.size(), 0));
        ::fdatasync(fd);
    }
    ::close(fd);
}
// Waiting for the disk uses little CPU time, so wall time has to drive the measurement.
BENCHMARK(BM_FsyncBaseline)->UseRealTime();

// What a level start costs the game: one int and one save record of about 500 bytes, then Save().
void BM_SaveIntAndText(benchmark::State& state) {
    const TestSupport::TempDirectory directory{"tarnwick-bench"};
    // Sampled before the clock below starts, so these writes don't count towards the saves.
    const double fsyncSeconds = MedianFsyncSeconds(directory.path());
    Engine::PreferenceStore store(directory.path());
    std::string text(kTextSize, 'x');
    std::int32_t value = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // The int differs on every pass, so each Save has a change to write. The text changes one
        // character at a moving index: pass 501 wraps to index 1 and writes 'h' over the 'b' of
        // pass 1.
        store.SetInt("levelIndex", ++value);
        text[static_cast<std::size_t>(value) % kTextSize] = static_cast<char>('a' + value % 26);
        store.SetString("Velkor.HyperCasual.SystemService.SaveData", text);
        if (!store.Save()) {
            // SkipWithError doesn't leave the loop by itself, hence the break.
            state.SkipWithError("Save failed");
            break;
        }
    }
    const double perSave = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                           static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    // A save of 3 ms over a 1.5 ms floor gives 2.
    state.counters["x_fsync"] = perSave / fsyncSeconds;
}
BENCHMARK(BM_SaveIntAndText)->UseRealTime();

void BM_SaveNoChange(benchmark::State& state) {
    const TestSupport::TempDirectory directory{"tarnwick-bench"};
    Engine::PreferenceStore store(directory.path());
    store.SetInt("levelIndex", 1);
    // Saves the first value before timing, so the loop repeats Save with no new values.
    store.Save();
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.Save());
    }
}
BENCHMARK(BM_SaveNoChange);

} // namespace
