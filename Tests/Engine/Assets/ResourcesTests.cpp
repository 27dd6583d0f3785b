#include "AssetTestComponents.h"
#include "Engine/Assets/ContentFileError.h"
#include "Tests/Support/TempDirectory.h"

#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

namespace {

using namespace Engine;
using AssetTest::LevelList;

// Steps frames until `done` or a generous real-time limit; returns the frames stepped.
template <class Done>
int FramesUntil(Scene& scene, Done done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int frames = 0;
    while (!done() && std::chrono::steady_clock::now() < limit) {
        scene.Frame(1.0 / 60.0);
        ++frames;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return frames;
}

TEST(Resources, AMissingResourceIsNone) {
    const auto resources = AssetTest::MakeResources();
    for (const char* path : {"Templates/Nope", "Nope", "", "../Fixtures/Texts/Hello", "/Texts/Hello",
                             "Texts//Hello", "Texts/Hello/"}) {
        EXPECT_EQ(resources->Load<TextAsset>(path), nullptr) << path;
    }
    // The right file of another kind is none too: there is no Texts/Hello.json.
    EXPECT_EQ(resources->Load<Template>("Texts/Hello"), nullptr);
    EXPECT_EQ(resources->LoadData<LevelList>("Data/Nope"), nullptr);
    auto request = resources->LoadAsync<Template>("Templates/Nope");
    EXPECT_TRUE(request.isDone());
    EXPECT_FALSE(request.failed());
    EXPECT_EQ(request.asset(), nullptr);
    EXPECT_EQ(resources->cachedCount(), 0u);
}

void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Listing the roots once must find the files a lookup of each would: the first root wins, files deep
// in folders are found, and a folder named like a resource's file is no file.
TEST(Resources, RootsListedOnceServeTheSameFilesAsLookingEachUp) {
    TestSupport::TempDirectory user("resources-user");
    TestSupport::TempDirectory shipped("resources-shipped");
    WriteFile(user.path() / "Texts/Hello.txt", "user");
    WriteFile(shipped.path() / "Texts/Hello.txt", "shipped");
    WriteFile(shipped.path() / "Texts/Only.txt", "only shipped");
    WriteFile(shipped.path() / "Deep/Er/Still.txt", "deep");
    std::filesystem::create_directories(user.path() / "Texts/Folder.txt");
    WriteFile(shipped.path() / "Texts/Folder.txt", "the file behind a folder");

    const std::pair<const char*, const char*> cases[] = {
        {"Texts/Hello", "user"}, {"Texts/Only", "only shipped"}, {"Deep/Er/Still", "deep"},
        {"Texts/Nope", nullptr}, {"Deep/Er", nullptr},           {"Texts/Folder", "the file behind a folder"},
        {"Still", nullptr},
    };
    for (const bool listed : {false, true}) {
        Resources resources(user.path());
        resources.AddContentRoot(shipped.path());
        if (listed) {
            resources.ListContentRootsOnce();
        }
        for (const auto& [path, text] : cases) {
            const auto asset = resources.Load<TextAsset>(path);
            if (text == nullptr) {
                EXPECT_EQ(asset, nullptr) << path << (listed ? " (listed)" : "");
            } else {
                ASSERT_NE(asset, nullptr) << path << (listed ? " (listed)" : "");
                EXPECT_EQ(asset->text(), text) << path << (listed ? " (listed)" : "");
            }
        }
        // What the lists promise: content does not change under them. A lookup sees a new file at once.
        WriteFile(user.path() / (listed ? "Texts/LateListed.txt" : "Texts/Late.txt"), "late");
        EXPECT_EQ(resources.Load<TextAsset>(listed ? "Texts/LateListed" : "Texts/Late") != nullptr, !listed);
    }
}

TEST(Resources, LoadingAPathTwiceGivesTheSameAssetUntilItIsUnloaded) {
    const auto resources = AssetTest::MakeResources();
    const auto hello = resources->Load<TextAsset>("Texts/Hello");
    ASSERT_NE(hello, nullptr);
    EXPECT_EQ(hello->text(), "Hello, \xe4\xb8\x96\xe7\x95\x8c\r\nsecond line\n");
    EXPECT_EQ(resources->Load<TextAsset>("Texts/Hello"), hello);

    EXPECT_TRUE(resources->Unload(hello));
    EXPECT_FALSE(resources->Unload(hello));
    const auto again = resources->Load<TextAsset>("Texts/Hello");
    EXPECT_NE(again, hello); // read afresh; the old holder keeps its copy
    EXPECT_EQ(again->text(), hello->text());
}

TEST(Resources, AsyncLoadsCompleteThroughPollingAndShareTheCache) {
    Scene scene;
    Resources& resources = AssetTest::InstallResources(scene);
    auto request = resources.LoadAsync<Template>("Templates/Hero");
    auto sameRequest = resources.LoadAsync<Template>("Templates/Hero");
    EXPECT_EQ(request.asset() == nullptr, !request.isDone());

    // A routine polls once a frame, as level and clip loading do.
    std::shared_ptr<const Template> seenByRoutine;
    int polls = 0;
    scene.StartRoutine(
        [](ResourceRequest<Template> pending, std::shared_ptr<const Template>& seen, int& count) -> Routine {
            while (!pending.isDone()) {
                ++count;
                co_await NextFrame();
            }
            seen = pending.asset();
        }(request, seenByRoutine, polls));
    FramesUntil(scene, [&] { return seenByRoutine != nullptr; });
    ASSERT_NE(seenByRoutine, nullptr);
    // How many frames the routine waited depends on how fast the worker thread was: one that is done
    // before the routine's first poll leaves nothing to wait for, so the count itself is not checked.
    (void)polls;
    EXPECT_EQ(sameRequest.asset(), seenByRoutine);
    EXPECT_EQ(resources.Load<Template>("Templates/Hero"), seenByRoutine);
    EXPECT_EQ(resources.pendingCount(), 0u);
    // Its nested template was loaded on the way and is cached too.
    EXPECT_EQ(resources.LoadAsync<Template>("Templates/Prop").isDone(), true);

    // A broken file fails the request with the file and path; asking for the asset throws it.
    auto broken = resources.LoadAsync<Template>("Templates/Broken/WrongType");
    FramesUntil(scene, [&] { return broken.isDone(); });
    ASSERT_TRUE(broken.failed());
    EXPECT_EQ(broken.error()->path(), "/components/0/fields/Speed");
    EXPECT_NE(std::string(broken.error()->what()).find("WrongType.json"), std::string::npos);
    EXPECT_THROW(broken.asset(), ContentFileError);
}

TEST(Resources, ASynchronousLoadFinishesAPendingAsyncLoadOfTheSamePath) {
    const auto resources = AssetTest::MakeResources();
    auto request = resources->LoadAsync<TextAsset>("Texts/Hello");
    const auto loaded = resources->Load<TextAsset>("Texts/Hello");
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(request.isDone());
    EXPECT_EQ(request.asset(), loaded);
}

TEST(Resources, UnloadUnusedAssetsDropsOnlyWhatNothingHoldsOverTheNextFrame) {
    Scene scene;
    Resources& resources = AssetTest::InstallResources(scene);
    const auto held = resources.Load<TextAsset>("Texts/Unused");
    std::weak_ptr<const Template> hero = resources.Load<Template>("Templates/Hero");
    // The hero holds the prop template and the hello text through its fields.
    std::weak_ptr<const Template> prop = resources.Load<Template>("Templates/Prop");
    std::weak_ptr<const TextAsset> hello = resources.Load<TextAsset>("Texts/Hello");
    ASSERT_FALSE(prop.expired());
    EXPECT_EQ(resources.cachedCount(), 4u);

    AsyncOperation operation = resources.UnloadUnusedAssets();
    EXPECT_FALSE(operation.isDone());
    EXPECT_EQ(resources.cachedCount(), 4u);
    scene.Frame(1.0 / 60.0);
    EXPECT_TRUE(operation.isDone());

    EXPECT_TRUE(hero.expired());
    EXPECT_TRUE(prop.expired()); // was held only by the hero
    EXPECT_TRUE(hello.expired());
    EXPECT_EQ(resources.cachedCount(), 1u);
    EXPECT_EQ(resources.Load<TextAsset>("Texts/Unused"), held);
}

TEST(Resources, DataAssetsReadARecordKeepingOmittedDefaults) {
    const auto resources = AssetTest::MakeResources();
    const auto table = resources->LoadData<LevelList>("Data/Table");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->levelNames, (std::vector<std::string>{"Level1", "Level2"}));
    EXPECT_EQ(table->version, 7);
    EXPECT_EQ(table->notes, resources->Load<TextAsset>("Texts/Hello"));
    EXPECT_EQ(resources->LoadData<LevelList>("Data/Table"), table);

    try {
        resources->LoadData<LevelList>("Data/BadTable");
        ADD_FAILURE() << "loaded";
    } catch (const ContentFileError& error) {
        EXPECT_EQ(error.file(), AssetTest::FixtureRoot() / "Data/BadTable.json");
        EXPECT_EQ(error.path(), "/levelNames/1");
        EXPECT_NE(std::string(error.what()).find("expected string, found number"), std::string::npos);
    }
}

TEST(Resources, OtherModulesAddLoadersThatFinishOnTheMainThread) {
    Scene scene;
    Resources& resources = AssetTest::InstallResources(scene);
    struct Pixels {
        std::string bytes;
        std::thread::id finishedOn;
    };
    resources.AddLoader<Pixels>(".txt", [](const AssetSource& source) -> AssetFinish {
        auto bytes = std::make_shared<std::string>(source.ReadText()); // on the worker
        return [bytes](Resources&) -> std::shared_ptr<const void> {
            return std::make_shared<const Pixels>(Pixels{*bytes, std::this_thread::get_id()});
        };
    });
    auto request = resources.LoadAsync<Pixels>("Texts/Unused");
    FramesUntil(scene, [&] { return request.isDone(); });
    ASSERT_NE(request.asset(), nullptr);
    EXPECT_EQ(request.asset()->bytes, "42\n");
    EXPECT_EQ(request.asset()->finishedOn, std::this_thread::get_id());
    // The same file as a text asset is another asset.
    EXPECT_NE(resources.Load<TextAsset>("Texts/Unused"), nullptr);
    EXPECT_EQ(resources.cachedCount(), 2u);
}

} // namespace
