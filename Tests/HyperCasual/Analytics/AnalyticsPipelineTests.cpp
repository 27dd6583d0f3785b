// The casual-game layer's reports through the local SDKs into the event store, as a run would make them.
#include "Engine/Core/Scene.h"
#include "HyperCasual/Analytics/Analytics.h"
#include "HyperCasual/Analytics/FirebaseWrapper.h"
#include "HyperCasual/Attribution/AdjustWrapper.h"
#include "Sdk/Analytics/LocalAppAnalytics.h"
#include "Sdk/Attribution/LocalAttribution.h"
#include "Sdk/Common/EventStore.h"
#include "Sdk/Common/EventStoreReader.h"
#include "Sdk/Common/SceneQueue.h"
#include "Tests/HyperCasual/TestSupport/HyperCasualFakes.h"
#include "Tests/Support/TempDirectory.h"

#include <gtest/gtest.h>
#include <thread>

using namespace Velkor::HyperCasual;
using namespace HyperCasualTest;
using TestSupport::TempDirectory;
using Param = Analytics::Param;

namespace {

// Members are built in declaration order, and each depends on the ones above it. The queue
// reference comes from the scene, and the app-analytics SDK takes both the store and the queue.
// Moving a field would hand out something not yet built.
struct Pipeline {
    explicit Pipeline(const std::filesystem::path& dataDirectory, Sdk::DependencyStatus status)
        : queue(Sdk::SceneQueue(scene)), store(dataDirectory),
          appAnalytics(store, queue, Sdk::LocalAppAnalyticsOptions{status}) {
        // The key class and the attribution service have to be in the scene before ManualStart,
        // which reads the app token and opens the session through them.
        Velkor::HyperCasual::AdKeys::Register<TestKeys>(scene);
        scene.AddService<Sdk::IAttribution>(std::make_unique<Sdk::LocalAttribution>(store, queue));
        adjust = &scene.CreateGameObject("kit").AddComponent<AdjustWrapper>();
        adjust->ManualStart();
        // Analytics needs the wrapper by reference, and that exists only once the body above has
        // run, hence the pointer filled here.
        analytics = std::make_unique<Analytics>(*adjust, log.log);
    }

    // Runs frames until the dependency check's answer has been delivered.
    void FramesUntilChecked(const FirebaseWrapper& wrapper) {
        // The frame limit turns a check that never answers into a failed assertion instead of a
        // hang.
        for (int frame = 0; frame < 1000 && wrapper.Initializing(); ++frame) {
            // Waiting first means the answer is already posted when the frame pumps the queue.
            // ManualUpdate comes last because the loop ends once the wrapper has settled, so this
            // same pass must also empty the analytics queue.
            queue.WaitForBackgroundWork();
            scene.Frame(0.02);
            analytics->ManualUpdate();
        }
        ASSERT_FALSE(wrapper.Initializing());
    }

    // Flushes before reading, so the file holds everything reported so far. The result mixes both
    // SDKs in the order they were written.
    std::vector<Sdk::StoredEvent> Recorded() {
        store.Flush();
        return Sdk::ReadEventStore(store.filePath());
    }

    QuietLog log;
    Engine::Scene scene{
        std::make_shared<spdlog::logger>("quiet", std::make_shared<spdlog::sinks::null_sink_mt>())};
    Sdk::MainThreadQueue& queue;
    Sdk::EventStore store;
    Sdk::LocalAppAnalytics appAnalytics;
    // Not owned here: the component belongs to its game object in the scene.
    AdjustWrapper* adjust = nullptr;
    std::unique_ptr<Analytics> analytics;
};

// Keeps one SDK's entries in store order and joins kind and name, so an analytics entry of kind
// "event" named "qv_first_open" becomes "event:qv_first_open".
std::vector<std::string> Names(const std::vector<Sdk::StoredEvent>& events, const std::string& sdk) {
    std::vector<std::string> names;
    for (const auto& event : events) {
        if (event.sdk == sdk) {
            names.push_back(event.kind + ":" + event.name);
        }
    }
    return names;
}

} // namespace

TEST(AnalyticsPipeline, QueuedEventsReachTheStoreInOrderOnceTheCheckCompletesOnTheMainThread) {
    TempDirectory data;
    Pipeline run(data.path(), Sdk::DependencyStatus::Available);
    // Everything up to SetUserProperty happens before a wrapper exists, so it has to survive in
    // the queue.
    run.analytics->AddEvent(std::string("qv_first_open"),
                            {Param("install_time", std::int64_t{1700000000000000})});
    run.analytics->AddEvent(Analytics::EventType::LevelStart, {Param("total_play_time", 0.5)});
    run.analytics->SetUserProperty({{"test_group_0", "LevelTable_2"}});

    const std::thread::id mainThread = std::this_thread::get_id();
    std::thread::id completedOn;
    FirebaseWrapper firebase(false, &run.appAnalytics, run.log.log, run.scene.time());
    run.analytics->SetFirebase(firebase);
    // A second check, made only to learn which thread the SDK runs its callbacks on.
    run.appAnalytics.CheckAndFixDependenciesAsync(
        [&](Sdk::DependencyStatus) { completedOn = std::this_thread::get_id(); });
    // The background part is finished here, but no frame has run, so the wrapper still counts as
    // initialising and the update must keep both events. The user property is not part of that
    // count.
    run.queue.WaitForBackgroundWork();
    run.analytics->ManualUpdate();
    EXPECT_TRUE(firebase.Initializing()) << "nothing is delivered before the frame's pump";
    EXPECT_EQ(run.analytics->queuedEventCount(), 2u);

    run.FramesUntilChecked(firebase);
    EXPECT_TRUE(firebase.Ready());
    EXPECT_EQ(completedOn, mainThread);
    // Called after the queue has been emptied, so its two attribution events land behind the
    // analytics entries and leave the indices below unchanged.
    run.adjust->OnLevelEnd(true);

    const auto events = run.Recorded();
    // The user property was set last but is stored first, because it is forwarded ahead of the
    // queued events.
    EXPECT_EQ(Names(events, "analytics"),
              (std::vector<std::string>{"user_property:test_group_0", "event:qv_first_open",
                                        "event:level_started"}));
    EXPECT_EQ(Names(events, "attribution"),
              (std::vector<std::string>{"start:session", "event:lvlend", "event:lvloop"}));
    // Index 0 is the attribution session start written by the constructor, 1 the user property, 2
    // and 3 the two queued events.
    const auto& firstOpen = events.at(2);
    EXPECT_EQ(firstOpen.parameters["install_time"], 1700000000000000);
    EXPECT_EQ(events.at(3).parameters["total_play_time"], 0.5);
    EXPECT_EQ(events.at(1).parameters["value"], "LevelTable_2");
}

TEST(AnalyticsPipeline, FailedCheckDiscardsAndAttributionArrivesAtTheNextFrame) {
    TempDirectory data;
    Pipeline run(data.path(), Sdk::DependencyStatus::PermissionDenied);
    FirebaseWrapper firebase(false, &run.appAnalytics, run.log.log, run.scene.time());
    run.analytics->SetFirebase(firebase);
    // Queued while the check is still open. The failed answer then empties the queue without
    // sending, so the store ends up with no analytics entry.
    run.analytics->AddEvent(std::string("qv_lost"), {});
    EXPECT_EQ(run.adjust->Attribution(), nullptr) << "delivered by the pump, not during the start";

    run.FramesUntilChecked(firebase);
    EXPECT_FALSE(firebase.Ready());
    EXPECT_EQ(run.analytics->queuedEventCount(), 0u);
    EXPECT_EQ(run.log.Messages(Engine::LogType::Error),
              (std::vector<std::string>{"Firebase Dependencies error: PermissionDenied"}));
    EXPECT_TRUE(Names(run.Recorded(), "analytics").empty());

    // The same frames that delivered the failed check also delivered the attribution answer, so
    // one SDK's failure does not hold back the other.
    ASSERT_NE(run.adjust->Attribution(), nullptr);
    EXPECT_EQ(run.adjust->Attribution()->Network, "Organic");
}
