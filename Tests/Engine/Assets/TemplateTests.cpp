#include "AssetTestComponents.h"
#include "Engine/Assets/ContentFileError.h"
#include "Engine/Storage/JsonNesting.h"
#include "Tests/Support/TempDirectory.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>

namespace {

using namespace Engine;
using AssetTest::Mover;
using AssetTest::Spawner;
using AssetTest::Spinner;

bool Near(const glm::vec3& a, const glm::vec3& b) {
    return glm::all(glm::epsilonEqual(a, b, 1e-5f));
}

Transform& Child(GameObject& object, std::string_view name) {
    Transform* found = object.transform().Find(name);
    EXPECT_NE(found, nullptr) << name;
    return *found;
}

TEST(Template, InstantiatesTheTreeWithItsFieldsAndReferencesIntoTheNewInstance) {
    Scene scene;
    Resources& resources = AssetTest::InstallResources(scene);
    const auto hero = resources.Load<Template>("Templates/Hero");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->objectCount(), 7u); // Hero, Body, Hand_L, Hand_R, Prop (1), its Indicator, Spawner

    GameObject& first = scene.Instantiate(*hero);
    GameObject& second = scene.Instantiate(*hero);

    EXPECT_EQ(first.name(), "Hero");
    EXPECT_EQ(first.tag(), "Player");
    GameObject& body = Child(first, "Body").gameObject();
    EXPECT_EQ(body.layer(), 3);
    EXPECT_EQ(body.transform().localScale(), glm::vec3(2));
    Transform& handL = Child(body, "Hand_L");
    GameObject& handR = Child(body, "Hand_R").gameObject();
    EXPECT_FALSE(handR.activeSelf());
    ASSERT_NE(handR.GetComponent<Spinner>(), nullptr);
    EXPECT_EQ(handR.GetComponent<Spinner>()->degreesPerSecond, 45.0f);

    // Given fields are read, omitted ones keep their defaults, also inside list elements.
    auto* mover = first.GetComponent<Mover>();
    ASSERT_NE(mover, nullptr);
    EXPECT_EQ(mover->Speed, 4.5f);
    EXPECT_EQ(mover->Laps, 3);
    EXPECT_EQ(mover->Label, "mover");
    EXPECT_EQ(mover->Offset, glm::vec3(0, 1, 0));
    ASSERT_EQ(mover->Path.size(), 2u);
    EXPECT_EQ(mover->Path[0].point, glm::vec3(1, 0, 0));
    EXPECT_EQ(mover->Path[0].wait, 0.5f);
    EXPECT_EQ(mover->Path[1].wait, 2.0f);

    // References point into the same instance, and were set before any Awake.
    EXPECT_EQ(mover->Target.get(), &handL);
    EXPECT_EQ(mover->Buddy.get(), body.GetComponent<Mover>());
    EXPECT_EQ(mover->Owner.get(), &first);
    EXPECT_TRUE(mover->targetSetAtAwake);
    auto* secondMover = second.GetComponent<Mover>();
    EXPECT_EQ(secondMover->Target.get(), &Child(Child(second, "Body").gameObject(), "Hand_L"));
    EXPECT_NE(secondMover->Target.get(), mover->Target.get());

    // A disabled behaviour stays disabled; its references reach into a nested instance.
    auto* bodyMover = body.GetComponent<Mover>();
    EXPECT_FALSE(bodyMover->enabled());
    GameObject& prop = Child(first, "Prop (1)").gameObject();
    EXPECT_EQ(bodyMover->Buddy.get(), prop.GetComponent<Mover>());
    EXPECT_EQ(bodyMover->Target.get(), &Child(prop, "Indicator"));

    // The nested instance keeps its own fields and its references resolve inside it.
    EXPECT_EQ(prop.transform().localPosition(), glm::vec3(0, 0, 5));
    EXPECT_EQ(prop.GetComponent<Mover>()->Label, "prop");
    EXPECT_EQ(prop.GetComponent<Mover>()->Target.get(), &Child(prop, "Indicator"));

    // Asset fields hold the cached resources.
    auto* spawner = Child(first, "Spawner").gameObject().GetComponent<Spawner>();
    EXPECT_EQ(spawner->Prefab, resources.Load<Template>("Templates/Prop"));
    ASSERT_NE(spawner->Note, nullptr);
    EXPECT_EQ(spawner->Note, resources.Load<TextAsset>("Texts/Hello"));

    // Destroying one instance leaves the other's references intact.
    scene.DestroyImmediate(second);
    EXPECT_EQ(mover->Target.get(), &handL);
    EXPECT_EQ(mover->Buddy.get(), bodyMover);
}

// An instance reads only the fields that differ from a fresh component's: a value equal to the default
// only as a number (-0 against 0) must still arrive as written,
// and a component changed after an earlier instance was made must not leak into the next one.
TEST(Template, InstancesTakeFieldsThatDifferFromTheDefaultsOnlyInSignOrKind) {
    TestSupport::TempDirectory root("template-defaults");
    std::filesystem::create_directories(root.path() / "Templates");
    std::ofstream(root.path() / "Templates/Signs.json") << R"({"name": "Signs", "components": [
        {"type": "Mover", "fields": {"Speed": 1.5, "Laps": 3, "Offset": {"x": -0.0, "y": 1, "z": 0}}}]})";
    Scene scene;
    Resources& resources = AssetTest::InstallResources(scene);
    resources.AddContentRoot(root.path());
    const auto signs = resources.Load<Template>("Templates/Signs");
    ASSERT_NE(signs, nullptr);

    GameObject& first = scene.Instantiate(*signs);
    auto* mover = first.GetComponent<Mover>();
    ASSERT_NE(mover, nullptr);
    EXPECT_TRUE(std::signbit(mover->Offset.x));
    EXPECT_EQ(mover->Offset.y, 1.0f);
    EXPECT_EQ(mover->Speed, 1.5f);
    mover->Speed = 9.0f;
    mover->Offset = glm::vec3(7.0f);

    const auto* again = scene.Instantiate(*signs).GetComponent<Mover>();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Speed, 1.5f);
    EXPECT_TRUE(std::signbit(again->Offset.x));
    EXPECT_EQ(again->Offset.y, 1.0f);
}

TEST(Template, KeepsTheRootsLocalPlacementUnderAParentOrTakesAWorldOne) {
    Scene scene;
    Resources& resources = AssetTest::InstallResources(scene);
    const auto hero = resources.Load<Template>("Templates/Hero");
    GameObject& holder = scene.CreateGameObject("Holder");
    holder.transform().SetPosition({10, 0, 0});
    holder.transform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));

    GameObject& local = scene.Instantiate(*hero, &holder.transform());
    EXPECT_EQ(local.transform().parent(), &holder.transform());
    EXPECT_TRUE(Near(local.transform().localPosition(), {1, 2, 3}));
    // Yaw of 90 degrees turns local +x into world -z.
    EXPECT_TRUE(Near(local.transform().position(), {13, 2, -1}));
    // Its own rotation of 90 degrees about y, also given in Euler degrees.
    EXPECT_TRUE(Near(local.transform().localRotation() * glm::vec3(0, 0, 1), {1, 0, 0}));
    EXPECT_TRUE(Near(Child(Child(local, "Body").gameObject(), "Hand_L").localPosition(), {-1, 0, 0}));

    GameObject& placed = scene.Instantiate(*hero, {5, 5, 5}, glm::quat(1, 0, 0, 0), &holder.transform());
    EXPECT_TRUE(Near(placed.transform().position(), {5, 5, 5}));
}

TEST(Template, ContentErrorsNameTheFileAndTheJsonPath) {
    const struct {
        const char* resource;
        const char* file; // the file at fault, when it is another one
        const char* path;
        const char* message;
    } cases[] = {
        {"Syntax", nullptr, "", "invalid JSON"},
        {"UnknownComponent", nullptr, "/components/0/type", "unknown component type \"Rocket\""},
        {"MissingType", nullptr, "/children/0/components/0/type", "missing field"},
        {"UnknownField", nullptr, "/components/0/fields/Sped", "unknown field"},
        {"UnknownKey", nullptr, "/children/0/postion", "unknown field"},
        {"WrongType", nullptr, "/components/0/fields/Speed", "expected number, found string"},
        {"WrongTypeInList", nullptr, "/components/0/fields/Path/0/wait", "expected number, found boolean"},
        {"UnresolvedReference", nullptr, "/children/0/components/0/fields/Target",
         "unresolved reference \"Body/Hand_X\""},
        {"WrongTarget", nullptr, "/components/0/fields/Buddy", "the object has no Mover component"},
        {"AmbiguousReference", nullptr, "/components/0/fields/Target", "ambiguous reference \"Twin\""},
        {"MissingAsset", nullptr, "/components/0/fields/Prefab", "no resource \"Templates/Nope\""},
        {"MissingNested", nullptr, "/children/0/template", "no template \"Templates/Nope\""},
        {"SelfInclude", nullptr, "/children/0/template", "includes itself"},
        {"UnknownLayer", nullptr, "/layer", "unknown layer \"Water\""},
        {"EnabledOnPlainComponent", nullptr, "/components/0/enabled", "has no enabled flag"},
        {"NestedBroken", "UnknownField", "/components/0/fields/Sped",
         "unknown field (included by \"Templates/Broken/NestedBroken\" at /children/0/template)"},
    };
    for (const auto& c : cases) {
        const auto resources = AssetTest::MakeResources();
        const std::string resource = std::string("Templates/Broken/") + c.resource;
        const std::string file = std::string("Templates/Broken/") + (c.file ? c.file : c.resource) + ".json";
        try {
            resources->Load<Template>(resource);
            ADD_FAILURE() << resource << " loaded";
        } catch (const ContentFileError& error) {
            const std::string what = error.what();
            EXPECT_EQ(error.file(), AssetTest::FixtureRoot() / file) << what;
            EXPECT_EQ(error.path(), c.path) << what;
            EXPECT_NE(what.find(error.file().string()), std::string::npos) << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
            EXPECT_NE(what.find(std::string(c.path) + ": "), std::string::npos) << what;
        }
        // A broken file is not cached as anything: it fails again.
        EXPECT_THROW(resources->Load<Template>(resource), ContentFileError) << resource;
    }
}

// Tens of thousands of nested children once overflowed the stack while the tree was copied and read.
TEST(Template, ChildrenNestedTooDeepAreAContentErrorAtTheirPath) {
    const TestSupport::TempDirectory root;
    std::filesystem::create_directories(root.path() / "Templates");
    const int depth = 20000;
    std::string text;
    for (int i = 0; i < depth; ++i) {
        text += R"({"children": [)";
    }
    text += "{}";
    for (int i = 0; i < depth; ++i) {
        text += "]}";
    }
    std::ofstream(root.path() / "Templates/Deep.json") << text;

    Resources resources(root.path());
    AssetTest::RegisterTestComponents(resources);
    try {
        resources.Load<Template>("Templates/Deep");
        ADD_FAILURE() << "a template nested " << depth << " deep loaded";
    } catch (const ContentFileError& error) {
        const std::string what = error.what();
        EXPECT_EQ(error.file(), root.path() / "Templates/Deep.json") << what;
        std::string path; // the 256th level: 128 objects, each an object and its "children" array
        for (std::size_t level = 1; level < kMaxJsonNesting; level += 2) {
            path += "/children/0";
        }
        EXPECT_EQ(error.path(), path) << what;
        EXPECT_NE(what.find("nested deeper than 256 levels"), std::string::npos) << what;
    }
}

} // namespace
