/*
 * Gives the asset tests small components and a data record to load from the fixture files, and
 * helpers that build a Resources able to read them. Each type lists its members in a Fields
 * template, which hands every pair of name and member to whatever visitor it is given. The
 * components are registered under the names used in content, which has to happen before a template
 * using them is loaded; both helpers that make a Resources do so.
 */
#pragma once

#include "Engine/Assets/Resources.h"
#include "Engine/Assets/Template.h"
#include "Engine/Assets/TextAsset.h"
#include "Engine/Core/Scene.h"

#include <cstdint>
#include <filesystem>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

namespace AssetTest {

// Built from the source directory, so the tests find their fixtures whatever directory they are
// started in.
inline std::filesystem::path FixtureRoot() {
    return std::filesystem::path(TARNWICK_SOURCE_DIR) / "Tests/Engine/Assets/Fixtures";
}

// A plain struct, neither component nor resource, so that Mover's Path tests a list of nested
// records.
struct Waypoint {
    glm::vec3 point{0.0f};
    float wait = 0.5f;
    template <class V>
    void Fields(V& v) {
        v("point", point);
        v("wait", wait);
    }
};

// Covers the kinds of field a template may fill: numbers, text, a vector, references to a
// component, to its own type and to an object, and a list of structs.
class Mover : public Engine::Behaviour {
public:
    float Speed = 1.5f;
    std::int32_t Laps = 3;
    std::string Label = "mover";
    glm::vec3 Offset{0.0f, 1.0f, 0.0f};
    Engine::Ref<Engine::Transform> Target;
    Engine::Ref<Mover> Buddy;
    Engine::Ref<Engine::GameObject> Owner;
    std::vector<Waypoint> Path;

    // Left out of Fields, so content cannot set it. It records whether Target was already filled
    // in when Awake ran, which a look after loading could not tell.
    bool targetSetAtAwake = false;
    void Awake() override { targetSetAtAwake = static_cast<bool>(Target); }

    template <class V>
    void Fields(V& v) {
        v("Speed", Speed);
        v("Laps", Laps);
        v("Label", Label);
        v("Offset", Offset);
        v("Target", Target);
        v("Buddy", Buddy);
        v("Owner", Owner);
        v("Path", Path);
    }
};

// A plain component (no enabled flag).
class Spinner : public Engine::Component {
public:
    float degreesPerSecond = 90.0f;
    template <class V>
    void Fields(V& v) {
        v("degreesPerSecond", degreesPerSecond);
    }
};

// Holds other resources.
class Spawner : public Engine::Behaviour {
public:
    // A shared pointer, so a live Spawner keeps the resource alive as well.
    std::shared_ptr<const Engine::Template> Prefab;
    std::shared_ptr<const Engine::TextAsset> Note;
    template <class V>
    void Fields(V& v) {
        v("Prefab", Prefab);
        v("Note", Note);
    }
};

// A data record.
struct LevelList {
    std::vector<std::string> levelNames;
    // Not zero, so a record that omits the version can be told from one that had it cleared: the
    // default 7 must survive loading.
    std::int32_t version = 7;
    std::shared_ptr<const Engine::TextAsset> notes;
    template <class V>
    void Fields(V& v) {
        v("levelNames", levelNames);
        v("version", version);
        v("notes", notes);
    }
};

inline void RegisterTestComponents(Engine::Resources& resources) {
    resources.components().Register<Mover>("Mover");
    resources.components().Register<Spinner>("Spinner");
    resources.components().Register<Spawner>("Spawner");
}

// For tests without a scene: the caller owns the result.
inline std::unique_ptr<Engine::Resources> MakeResources() {
    auto resources = std::make_unique<Engine::Resources>(FixtureRoot());
    RegisterTestComponents(*resources);
    return resources;
}

// For tests that step frames: installs into the scene and gives back a reference, not ownership.
inline Engine::Resources& InstallResources(Engine::Scene& scene) {
    Engine::Resources& resources = Engine::Resources::Install(scene, FixtureRoot());
    RegisterTestComponents(resources);
    return resources;
}

} // namespace AssetTest
