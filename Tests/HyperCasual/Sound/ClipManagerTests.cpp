/*
 * Checks the clip cache on its own, with a fake store in place of real assets and no audio output.
 * A test fills the store, asks the cache for clips by name, lets ManualUpdate poll the requests
 * and trim the cache, then compares the ranking with the store's records of requests and unloads.
 * Entries leave by trimming, UnloadUnused, TryUnload or Dispose, and the cases pin down which of
 * these spare an entry that is held through Refer or still loading.
 */
#include "SoundFixture.h"

#include <gtest/gtest.h>

using Velkor::HyperCasual::SoundManager;
using namespace SoundTest;

namespace {

// Members are built in the order they are declared, so the log and the store must stand above
// clips, whose constructor takes both. The loader keeps a pointer to the store, and clips is
// destroyed first.
struct Cache {
    explicit Cache(std::int32_t cacheSize, std::optional<std::string> rootPath = "Sounds")
        : capture(log), clips(std::move(rootPath), cacheSize, store.loader(), log) {}

    // Names run from the most to the least recently used, so the last one is the first candidate
    // for trimming.
    std::vector<std::string> Ranking() const {
        std::vector<std::string> names;
        for (const SoundManager::Clip* clip : clips.ranking()) {
            names.push_back(clip->Name());
        }
        return names;
    }

    Engine::Log log;
    LogCapture capture;
    FakeClipLoader store;
    SoundManager::ClipManager clips;
};

using Names = std::vector<std::string>;

} // namespace

TEST(ClipManager, NamesAreLoadedUnderTheRootPath) {
    struct Case {
        std::optional<std::string> root;
        std::string expected;
    };
    for (const Case& c : {Case{"Sounds", "Sounds/Hook"}, Case{"", "Hook"}, Case{std::nullopt, "Hook"}}) {
        Cache cache(32, c.root);
        cache.clips.Load("Hook", false);
        EXPECT_EQ(cache.store.requested, Names{c.expected});
    }
}

TEST(ClipManager, LoadOfAKnownNameReturnsTheSameEntryAndMovesItToTheFront) {
    Cache cache(32);
    const auto a = cache.clips.Load("A", true);
    const auto b = cache.clips.Load("B", false);
    EXPECT_EQ(cache.Ranking(), (Names{"B", "A"}));
    EXPECT_TRUE(a->useNativeAudio());

    EXPECT_EQ(cache.clips.Load("A", false), a);
    EXPECT_EQ(cache.Ranking(), (Names{"A", "B"}));
    EXPECT_EQ(cache.store.requested.size(), 2u) << "no second request for a known name";
    EXPECT_TRUE(a->useNativeAudio()) << "the flag of the first load stays";

    // Queries do not rank.
    cache.clips.IsLoading("B");
    cache.clips.GetClipLength("B");
    EXPECT_EQ(cache.Ranking(), (Names{"A", "B"}));
    EXPECT_EQ(cache.clips.Count(), 2);
}

TEST(ClipManager, TrimmingUnloadsTheLeastRecentlyUsedEntriesNobodyHolds) {
    struct Case {
        const char* what;
        bool holdOldest;
        bool oldestLoading;
        Names remaining;
    };
    for (const Case& c :
         {Case{"all unheld", false, false, {"C", "B"}}, Case{"oldest held", true, false, {"C", "A"}},
          Case{"oldest loading", false, true, {"C", "A"}}}) {
        SCOPED_TRACE(c.what);
        Cache cache(2);
        cache.store.Add("Sounds/A", 0.1, !c.oldestLoading);
        cache.store.Add("Sounds/B", 0.1);
        cache.store.Add("Sounds/C", 0.1);
        for (const char* name : {"A", "B", "C"}) {
            cache.clips.Load(name, false);
        }
        if (c.holdOldest) {
            // Each Load puts its name in front: C B A becomes A C B, then B A C, then C B A again,
            // so only the hold on A differs from the first case.
            cache.clips.Load("A", false)->Refer();
            cache.clips.Load("B", false); // back to the ranking A < B < C, A held
            cache.clips.Load("C", false);
        }
        // Three entries against a size of 2 leave one to drop. The choice starts at the old end
        // with A and passes on to B when A is held or loading.
        cache.clips.ManualUpdate(0.1f);
        EXPECT_EQ(cache.Ranking(), c.remaining);
        EXPECT_EQ(cache.clips.Count(), 2);
        // C stays in each case, so the last remaining name tells which of A and B was dropped.
        const std::string gone = c.remaining.back() == "B" ? "Sounds/A" : "Sounds/B";
        EXPECT_EQ(cache.store[gone].unloads, 1) << "the unloaded entry gives its asset back";
    }
}

TEST(ClipManager, ACacheThatCannotTrimStaysOverSizeUntilEntriesCanGo) {
    Cache cache(1);
    cache.store.Add("Sounds/A", 0.1, false);
    cache.store.Add("Sounds/B", 0.1);
    cache.clips.Load("A", false);
    cache.clips.Load("B", false)->Refer();
    cache.clips.ManualUpdate(0.1f);
    EXPECT_EQ(cache.clips.Count(), 2) << "one loading, one held";

    cache.store["Sounds/A"].done = true;
    // One update is enough: it sees that A is done, and A can be trimmed in the same call.
    cache.clips.ManualUpdate(0.1f);
    EXPECT_EQ(cache.Ranking(), Names{"B"});
}

TEST(ClipManager, AFailedLoadIsLoggedOnceAndNotRetried) {
    struct Case {
        const char* name;
        std::string message;
    };
    // Missing was never added, so the fake request finishes without an asset; Text finishes with
    // an asset that holds no clip.
    for (const Case& c : {Case{"Missing", "can't load asset name=Missing"},
                          Case{"Text", "the asset is not AudioClip type=TextAsset"}}) {
        Cache cache(32);
        cache.store.AddOther("Sounds/Text", "TextAsset");
        const auto clip = cache.clips.Load(c.name, false);
        EXPECT_TRUE(cache.clips.IsLoading(c.name)) << "nothing is known before the first poll";
        cache.clips.ManualUpdate(0.1f);
        // The second update would log the failure again if the failed entry were still polled.
        cache.clips.ManualUpdate(0.1f);
        EXPECT_EQ(cache.capture.Messages(Engine::LogType::Exception), Names{c.message});
        EXPECT_FALSE(cache.clips.IsLoading(c.name));
        ASSERT_TRUE(clip->Exception().has_value());
        EXPECT_EQ(clip->Exception()->what(), c.message);
        EXPECT_EQ(clip->AudioClip(), nullptr);

        EXPECT_EQ(cache.clips.Load(c.name, false), clip);
        EXPECT_EQ(cache.store.requested.size(), 1u);
        // Once unloaded, the next load is a new attempt.
        cache.clips.UnloadUnused();
        // The failed entry was dropped although clip still points to it: a plain pointer does not
        // count as a hold, Refer does.
        cache.clips.Load(c.name, false);
        EXPECT_EQ(cache.store.requested.size(), 2u);
    }
}

TEST(ClipManager, UnloadingByNameAndUnusedEntries) {
    Cache cache(32);
    cache.store.Add("Sounds/Held", 0.1);
    cache.store.Add("Sounds/Free", 0.1);
    cache.store.Add("Sounds/Mine", 0.25);
    cache.store.Add("Sounds/Slow", 0.1, false);
    for (const char* name : {"Held", "Free", "Mine", "Slow"}) {
        cache.clips.Load(name, false);
    }
    // These two calls also reorder the ranking, to Mine, Held, Slow, Free.
    cache.clips.Load("Held", false)->Refer();
    cache.clips.Load("Mine", false)->Refer();
    cache.clips.ManualUpdate(0.1f);
    EXPECT_FLOAT_EQ(cache.clips.GetClipLength("Mine"), 0.25f);
    EXPECT_EQ(cache.clips.GetClipLength("Slow"), 0.0f) << "still loading";
    EXPECT_EQ(cache.clips.GetClipLength("Nothing"), 0.0f);

    cache.clips.TryUnload("Nothing");
    EXPECT_EQ(cache.clips.Count(), 4);
    // TryUnload removes Mine even though it is held, unlike trimming and UnloadUnused.
    cache.clips.TryUnload("Mine");
    EXPECT_EQ(cache.Ranking(), (Names{"Held", "Slow", "Free"}));
    EXPECT_EQ(cache.store["Sounds/Mine"].unloads, 1);

    cache.clips.UnloadUnused();
    EXPECT_EQ(cache.Ranking(), (Names{"Held", "Slow"})) << "held and loading entries stay";
}

TEST(ClipManager, DisposeGivesBackWhatWasLoadedOnly) {
    Cache cache(32);
    cache.store.Add("Sounds/Loaded", 0.1);
    cache.store.Add("Sounds/Slow", 0.1, false);
    const auto held = cache.clips.Load("Loaded", false);
    cache.clips.Load("Slow", false);
    cache.clips.ManualUpdate(0.1f);
    cache.clips.Dispose();
    EXPECT_EQ(cache.clips.Count(), 0);
    EXPECT_EQ(cache.store["Sounds/Loaded"].unloads, 1);
    EXPECT_EQ(cache.store["Sounds/Slow"].unloads, 0) << "an unfinished load has nothing to give back";
    EXPECT_NE(held->AudioClip(), nullptr) << "a holder keeps its entry";
}
