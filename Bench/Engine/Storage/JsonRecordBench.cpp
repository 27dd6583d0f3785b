/*
 * Times turning a save-shaped record into JSON text and back, next to a bare nlohmann parse of the
 * same text. The record describes itself through Fields, which hands a visitor each member's key
 * and a mutable reference to it. Both reading benchmarks make their input once, outside the timed
 * loop, with ToJson on a default record.
 */
#include "Engine/Storage/Json.h"

#include <benchmark/benchmark.h>
#include <optional>
#include <string>
#include <vector>

namespace {

// Shaped like the casual layer's save record: sixteen fields of the kinds it stores.
struct SaveShaped {
    double totalPlayTime = 1234.5;
    bool vibrationEnabled = true;
    bool soundEnabled = true;
    bool testGroupAssigned = true;
    bool reviewRequested = false;
    std::vector<std::string> testGroupValues{"ctrl_a", "hook_b", "ads_c", "level_a", "speed_b", "ui_a"};
    float urpDpi = 250.0f;
    std::int32_t msaa = 2;
    bool shadowCascadeEnabled = false;
    std::optional<std::string> firstOpenTime = "06/11/2024 09:30:12";
    // Stored as a JSON string, this text needs its four double quotes escaped.
    std::optional<std::string> userData = R"({"coins":120,"skins":[1,4,7]})";
    float prevFps = 58.7f;
    float prevUrpDpi = 220.0f;
    std::int32_t prevMsaa = 1;
    bool prevShadowCascadeEnabled = false;
    float dFpsPerReso = -0.13f;

    // V must be callable with a key and a reference to each member type used here, optionals and
    // the string vector included; a member without a line here never reaches the visitor.
    template <class V>
    void Fields(V& v) {
        v("totalPlayTime", totalPlayTime);
        v("vibrationEnabled", vibrationEnabled);
        v("soundEnabled", soundEnabled);
        v("testGroupAssigned", testGroupAssigned);
        v("reviewRequested", reviewRequested);
        v("testGroupValues", testGroupValues);
        v("urpDpi", urpDpi);
        v("msaa", msaa);
        v("shadowCascadeEnabled", shadowCascadeEnabled);
        v("firstOpenTime", firstOpenTime);
        v("userData", userData);
        v("prevFps", prevFps);
        v("prevUrpDpi", prevUrpDpi);
        v("prevMsaa", prevMsaa);
        v("prevShadowCascadeEnabled", prevShadowCascadeEnabled);
        v("dFpsPerReso", dFpsPerReso);
    }
};

void BM_SaveRecordToJson(benchmark::State& state) {
    const SaveShaped record;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Engine::ToJson(record));
    }
}
BENCHMARK(BM_SaveRecordToJson);

void BM_SaveRecordFromJson(benchmark::State& state) {
    const std::string text = Engine::ToJson(SaveShaped{});
    for (auto _ : state) {
        // Built inside the loop so each read starts from the defaults; the timing therefore
        // includes constructing the strings and the vector.
        SaveShaped record;
        benchmark::DoNotOptimize(Engine::FromJson(text, record));
    }
}
BENCHMARK(BM_SaveRecordFromJson);

// Baseline: the same text parsed into a JSON tree without filling a record.
void BM_ParseOnly(benchmark::State& state) {
    const std::string text = Engine::ToJson(SaveShaped{});
    for (auto _ : state) {
        benchmark::DoNotOptimize(nlohmann::ordered_json::parse(text));
    }
}
BENCHMARK(BM_ParseOnly);

} // namespace
