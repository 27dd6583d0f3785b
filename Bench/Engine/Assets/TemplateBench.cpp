// Instantiating a 100-object template against building the same tree by hand in the same run.
#include "Bench/Support/GrowthExponent.h"
#include "Engine/Assets/Resources.h"
#include "Engine/Assets/Template.h"
#include "Engine/Core/Scene.h"
#include "Engine/Render/Drawable.h"
#include "Engine/Render/RenderWorld.h"
#include "Tests/Support/TempDirectory.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <string>

namespace {

using namespace Engine;

// Carries one field of each kind a template has to fill: a number, an integer, a string, a vector
// and a reference to another object. It is the component that appears on every object in both the
// file and the hand-built tree.
class Mover : public Behaviour {
public:
    float speed = 1.0f;
    std::int32_t laps = 1;
    std::string label;
    glm::vec3 offset{0.0f};
    Ref<Transform> target;
    template <class V>
    void Fields(V& v) {
        // These names are the keys MoverJson() writes under "fields", so renaming one means
        // changing both places.
        v("speed", speed);
        v("laps", laps);
        v("label", label);
        v("offset", offset);
        v("target", target);
    }
};

// A plain Component rather than a Behaviour, so the trees mix both kinds.
class Spinner : public Component {
public:
    float rate = 90.0f;
    glm::vec3 axis{0, 1, 0};
    template <class V>
    void Fields(V& v) {
        v("rate", rate);
        v("axis", axis);
    }
};

// Takes part in the frame like a renderer: listed with the render world while enabled.
class Marker : public Behaviour, public Drawable {
public:
    template <class V>
    void Fields(V& /*v*/) {}
    // Adding and removing must stay paired: the render world is handed this very object, which has
    // to be off its list before it is destroyed.
    void OnEnable() override { RenderWorld::Of(scene()).AddDrawable(*this); }
    void OnDisable() override { RenderWorld::Of(scene()).RemoveDrawable(*this); }
    void Collect(const CameraView& /*camera*/, RenderWorld& /*world*/, RenderList& /*list*/) override {}
};

// 1 root + 9 groups + 9 * 10 leaves = 100. BM_InstantiateTemplate refuses to run on any other
// count, so a change here has to be carried over there.
constexpr int kGroups = 9;
constexpr int kLeavesPerGroup = 10; // with the root and the groups: 100 objects

std::string Vector(float x, float y, float z) {
    // Doubled braces are fmt's escape for a literal brace; the single pairs are the three values.
    return fmt::format(R"({{"x": {}, "y": {}, "z": {}}})", x, y, z);
}

// Index 13 gives speed 14.5, laps 1 and label "mover 13"; addMover in BuildByHand() repeats the
// same arithmetic. `target` is the path of an object, such as "Group3" or "Group3/Leaf0", and goes
// in unescaped, so it must not contain quotes or backslashes.
std::string MoverJson(int index, const std::string& target) {
    return fmt::format(
        R"({{"type": "Mover", "fields": {{"speed": {}, "laps": {}, "label": "mover {}", "offset": {}, "target": "{}"}}}})",
        1.5 + index, index % 4, index, Vector(0, 1, 0), target);
}

std::string SpinnerJson(int index) {
    return fmt::format(R"({{"type": "Spinner", "fields": {{"rate": {}, "axis": {}}}}})", 10 * index,
                       Vector(0, 0, 1));
}

// Root → 9 groups → 10 leaves each; every object has a mover, every other one a spinner too.
std::string HundredObjects() {
    std::string groups;
    for (int g = 0; g < kGroups; ++g) {
        std::string leaves;
        for (int l = 0; l < kLeavesPerGroup; ++l) {
            // Runs from 0 to 89 over all leaves. Groups use 100 to 108 and the root 200, so no two
            // movers share a label.
            const int index = g * kLeavesPerGroup + l;
            // Leaves point at the next group, wrapping from Group8 to Group0. For all but the last
            // group that is an object further down the file, so the reference cannot be resolved
            // in reading order.
            std::string components = MoverJson(index, fmt::format("Group{}", (g + 1) % kGroups));
            if (index % 2 == 0) {
                components += ", " + SpinnerJson(index);
            }
            // The separator goes before every element but the first, since JSON allows no trailing
            // comma.
            leaves += fmt::format(
                R"({}{{"name": "Leaf{}", "position": {}, "rotation": {}, "components": [{}]}})",
                l == 0 ? "" : ", ", l, Vector(l, 0, 2.0f * l), Vector(0, 10.0f * l, 0), components);
        }
        // The group's own mover points down at its first leaf, a child listed after it.
        groups +=
            fmt::format(R"({}{{"name": "Group{}", "position": {}, "components": [{}], "children": [{}]}})",
                        g == 0 ? "" : ", ", g, Vector(3.0f * g, 0, 0),
                        MoverJson(100 + g, fmt::format("Group{}/Leaf0", g)), leaves);
    }
    return fmt::format(R"({{"name": "Root", "components": [{}], "children": [{}]}})",
                       MoverJson(200, "Group0"), groups);
}

// `count` objects: a root over groups of up to ten leaves; each has a mover, a marker, and every
// other one a spinner, so teardown exercises behaviours, plain components and drawables at once.
std::string SizedObjects(int count) {
    // Ends in a comma, so another component must always follow it; here that is a mover.
    const std::string each = R"({"type": "Marker"}, )";
    std::string groups;
    // Counts the objects written so far, starting with the root. For 10: the root, one group and 8
    // leaves. For 100: the root and nine full groups of 11. `count` must be at least 2, because
    // the root's mover targets Group0.
    int made = 1;
    for (int g = 0; made < count; ++g) {
        std::string leaves;
        ++made;
        // Stops at a full group or at the requested total, whichever comes first, so the last
        // group may be short. `made` doubles as the leaf's index.
        for (int l = 0; l < kLeavesPerGroup && made < count; ++l, ++made) {
            std::string components = each + MoverJson(made, fmt::format("Group{}", g));
            if (made % 2 == 0) {
                components += ", " + SpinnerJson(made);
            }
            leaves += fmt::format(R"({}{{"name": "Leaf{}", "position": {}, "components": [{}]}})",
                                  l == 0 ? "" : ", ", l, Vector(l, 0, 0), components);
        }
        groups += fmt::format(R"({}{{"name": "Group{}", "components": [{}], "children": [{}]}})",
                              g == 0 ? "" : ", ", g, each + MoverJson(g, "Group0"), leaves);
    }
    return fmt::format(R"({{"name": "Root", "components": [{}], "children": [{}]}})",
                       each + MoverJson(0, "Group0"), groups);
}

// The sizes of TestSupport::SweepSizes, each written as a template file.
constexpr int kSweep[] = {10, 100, 1000, 10000};

// Writes every template file first and only then opens Resources on the directory. root_ is
// declared before resources_, so the directory object outlives the Resources that reads from it.
class Fixture {
public:
    Fixture() : root_("tarnwick-bench") {
        // The stream is a temporary: it closes at the end of the statement, so the file is
        // complete before anything loads it.
        std::ofstream(root_.path() / "Hundred.json") << HundredObjects();
        for (int count : kSweep) {
            std::ofstream(root_.path() / fmt::format("Sized{}.json", count)) << SizedObjects(count);
        }
        resources_ = std::make_unique<Resources>(root_.path());
        // The names must equal the "type" strings in the JSON, and are registered before a caller
        // can reach resources().
        resources_->components().Register<Mover>("Mover");
        resources_->components().Register<Spinner>("Spinner");
        resources_->components().Register<Marker>("Marker");
    }

    Resources& resources() { return *resources_; }

private:
    TestSupport::TempDirectory root_;
    std::unique_ptr<Resources> resources_;
};

// Built on the first call. Callers make that call before their timing loop, so writing the files
// is never measured.
Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

// The same tree as the template, made by hand: the floor of what instancing can cost.
GameObject& BuildByHand(Scene& scene) {
    // Held until return, so that creating the objects and linking their targets both fall inside
    // one scope.
    Scene::ConstructionScope construction(scene);
    // Leaves `target` unset: the callers link it once the object it points to exists.
    auto addMover = [](GameObject& object, int index) -> Mover& {
        Mover& mover = object.AddComponent<Mover>();
        mover.speed = 1.5f + static_cast<float>(index);
        mover.laps = index % 4;
        mover.label = fmt::format("mover {}", index);
        mover.offset = {0, 1, 0};
        return mover;
    };
    GameObject& root = scene.CreateGameObject("Root");
    Mover& rootMover = addMover(root, 200);
    std::vector<GameObject*> groups;
    std::vector<std::pair<Mover*, int>> pending; // movers whose target is a group, made later
    pending.emplace_back(&rootMover, 0);
    for (int g = 0; g < kGroups; ++g) {
        GameObject& group = scene.CreateGameObject(fmt::format("Group{}", g), &root.transform());
        group.transform().SetLocalPosition({3.0f * static_cast<float>(g), 0, 0});
        Mover& groupMover = addMover(group, 100 + g);
        groups.push_back(&group);
        for (int l = 0; l < kLeavesPerGroup; ++l) {
            const int index = g * kLeavesPerGroup + l;
            GameObject& leaf = scene.CreateGameObject(fmt::format("Leaf{}", l), &group.transform());
            leaf.transform().SetLocalPosition({static_cast<float>(l), 0, 2.0f * static_cast<float>(l)});
            leaf.transform().SetLocalRotation(
                glm::angleAxis(glm::radians(10.0f * static_cast<float>(l)), glm::vec3(0, 1, 0)));
            // Keeps the group's number rather than its address, because for groups 0 to 7 the next
            // group has not been created yet.
            pending.emplace_back(&addMover(leaf, index), (g + 1) % kGroups);
            if (index % 2 == 0) {
                Spinner& spinner = leaf.AddComponent<Spinner>();
                spinner.rate = 10.0f * static_cast<float>(index);
                spinner.axis = {0, 0, 1};
            }
            // Matches the "Group{}/Leaf0" path in the template, and can be set at once because the
            // leaf now exists.
            if (l == 0) {
                groupMover.target = &leaf.transform();
            }
        }
    }
    // All nine groups exist now, so the 91 waiting movers (the root's and 90 leaves') can be
    // linked.
    for (auto [mover, group] : pending) {
        mover->target = &groups[static_cast<std::size_t>(group)]->transform();
    }
    return root;
}

void BM_BuildByHand(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        GameObject& root = BuildByHand(scene);
        benchmark::DoNotOptimize(&root);
        // Teardown is kept off the clock, yet done every round so that each build starts from an
        // empty scene.
        state.PauseTiming();
        scene.DestroyImmediate(root);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildByHand)->Unit(benchmark::kMicrosecond);

void BM_InstantiateTemplate(benchmark::State& state) {
    const auto hundred = Shared().resources().Load<Template>("Hundred");
    // A tree of another size would make the comparison with BM_BuildByHand meaningless.
    if (hundred == nullptr || hundred->objectCount() != 100) {
        state.SkipWithError("the template did not load with 100 objects");
        return;
    }
    Scene scene;
    for (auto _ : state) {
        GameObject& root = scene.Instantiate(*hundred);
        benchmark::DoNotOptimize(&root);
        state.PauseTiming();
        scene.DestroyImmediate(root);
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(hundred->objectCount());
}
BENCHMARK(BM_InstantiateTemplate)->Unit(benchmark::kMicrosecond);

// Returns null after marking the run as skipped; the caller must then return without entering its
// timing loop. The size picks the file, such as "Sized1000", and is also checked against the
// loaded count.
std::shared_ptr<const Template> Sized(benchmark::State& state) {
    const auto count = state.range(0);
    auto sized = Shared().resources().Load<Template>(fmt::format("Sized{}", count));
    if (sized == nullptr || static_cast<std::int64_t>(sized->objectCount()) != count) {
        state.SkipWithError("the sized template did not load with its object count");
        return nullptr;
    }
    return sized;
}

// Per-object cost should stay flat across the sweep: growth exponent near 1.
void BM_InstantiateSweep(benchmark::State& state) {
    const auto sized = Sized(state);
    if (sized == nullptr) {
        return;
    }
    Scene scene;
    for (auto _ : state) {
        GameObject& root = scene.Instantiate(*sized);
        benchmark::DoNotOptimize(&root);
        state.PauseTiming();
        scene.DestroyImmediate(root);
        state.ResumeTiming();
    }
    // Counts objects rather than trees, so the reported rate is objects per second and can be
    // compared across sizes.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
}
// Each size applied here needs its file from kSweep; without one Sized() has nothing to load.
BENCHMARK(BM_InstantiateSweep)->Apply(TestSupport::SweepSizes)->Unit(benchmark::kMicrosecond);

void BM_DestroyImmediateSweep(benchmark::State& state) {
    const auto sized = Sized(state);
    if (sized == nullptr) {
        return;
    }
    Scene scene;
    for (auto _ : state) {
        // The reverse of BM_InstantiateSweep: building is off the clock and only the teardown is
        // timed.
        state.PauseTiming();
        GameObject& root = scene.Instantiate(*sized);
        state.ResumeTiming();
        scene.DestroyImmediate(root);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DestroyImmediateSweep)->Apply(TestSupport::SweepSizes)->Unit(benchmark::kMicrosecond);

// Reading, parsing and checking the file: paid once per load, not per instance.
void BM_LoadTemplate(benchmark::State& state) {
    Resources& resources = Shared().resources();
    for (auto _ : state) {
        auto hundred = resources.Load<Template>("Hundred");
        benchmark::DoNotOptimize(hundred.get());
        // Unloading each round keeps the next Load() from being answered with the template already
        // held. It is inside the timed loop, so its cost is part of the result.
        resources.Unload(hundred);
    }
}
BENCHMARK(BM_LoadTemplate)->Unit(benchmark::kMicrosecond);

} // namespace
