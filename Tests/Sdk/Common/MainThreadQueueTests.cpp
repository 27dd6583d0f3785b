/*
 * Pins down when and where queued callbacks run. Callbacks can be posted from any thread or
 * returned by background work, but they run inside Pump, on the thread that calls it. A pump waits
 * for work already started and delivers its results ahead of posted callbacks, so the order does
 * not depend on timing. The last test checks that a scene owns one such queue and pumps it during
 * a frame.
 */
#include "Engine/Core/Scene.h"
#include "Sdk/Common/MainThreadQueue.h"
#include "Sdk/Common/SceneQueue.h"

#include <chrono>
#include <gtest/gtest.h>
#include <spdlog/sinks/null_sink.h>
#include <spdlog/spdlog.h>
#include <stdexcept>
#include <string>
#include <thread>

using namespace Sdk;

TEST(MainThreadQueue, CallbacksRunOnlyInThePumpOnTheCallingThread) {
    MainThreadQueue queue;
    std::vector<std::thread::id> ranOn;
    // Joining the thread makes sure the callback is queued before the pump, and its recorded id
    // must still be that of the pumping thread.
    std::thread([&] { queue.Post([&] { ranOn.push_back(std::this_thread::get_id()); }); }).join();
    queue.RunInBackground(
        [&]() -> std::function<void()> { return [&] { ranOn.push_back(std::this_thread::get_id()); }; });
    queue.WaitForBackgroundWork();
    EXPECT_TRUE(ranOn.empty()) << "posting delivers nothing by itself";

    EXPECT_EQ(queue.Pump(), 2u);
    EXPECT_EQ(ranOn, (std::vector<std::thread::id>{std::this_thread::get_id(), std::this_thread::get_id()}));
}

TEST(MainThreadQueue, CallbacksPostedDuringAPumpWaitForTheNextAndAThrowKeepsTheRest) {
    MainThreadQueue queue;
    std::vector<int> order;
    queue.Post([&] {
        order.push_back(1);
        // Posted while the pump is running, so it waits for the next one and lands behind the
        // callback that the exception left over.
        queue.Post([&] { order.push_back(3); });
    });
    queue.Post([] { throw std::runtime_error("callback failed"); });
    queue.Post([&] { order.push_back(2); });
    EXPECT_THROW(queue.Pump(), std::runtime_error);
    EXPECT_EQ(order, (std::vector<int>{1}));
    // The callback that threw is not run again: the two counted here are the leftover one and the
    // one posted during the first pump.
    EXPECT_EQ(queue.Pump(), 2u);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

// However long the work takes, its result arrives at the pump after it started: the frame of an SDK's
// answer must not depend on the machine's load, or a seeded run would not repeat.
TEST(MainThreadQueue, TheNextPumpDeliversBackgroundWorkWaitingForItAheadOfPostedCallbacks) {
    MainThreadQueue queue;
    std::vector<std::string> order;
    queue.Post([&] { order.push_back("posted"); });
    queue.RunInBackground([&]() -> std::function<void()> {
        // Long enough that the work is normally still running when Pump is called, so the pump has
        // to wait for it.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        return [&] { order.push_back("slow work"); };
    });
    // An empty function is neither called nor counted, so the pump below returns 2 for three
    // submissions.
    queue.RunInBackground([] { return std::function<void()>(); }); // work without a result
    EXPECT_EQ(queue.Pump(), 2u);
    EXPECT_EQ(order, (std::vector<std::string>{"slow work", "posted"}));

    queue.RunInBackground([&]() -> std::function<void()> { return [&] { order.push_back("quick work"); }; });
    queue.WaitForBackgroundWork();
    EXPECT_EQ(order.size(), 2u) << "finished work still waits for its pump";
    EXPECT_EQ(queue.Pump(), 1u);
    EXPECT_EQ(order.back(), "quick work");
}

TEST(SceneQueue, TheScenePumpsItOncePerFrameBeforeFrameUpdates) {
    Engine::Scene scene(
        std::make_shared<spdlog::logger>("quiet", std::make_shared<spdlog::sinks::null_sink_mt>()));
    MainThreadQueue& queue = SceneQueue(scene);
    // A second lookup returns the same queue, so callers that ask separately share one order of
    // delivery.
    EXPECT_EQ(&queue, &SceneQueue(scene));
    int delivered = 0;
    queue.Post([&] { ++delivered; });
    EXPECT_EQ(delivered, 0);
    scene.Frame(0.02);
    EXPECT_EQ(delivered, 1);
}
