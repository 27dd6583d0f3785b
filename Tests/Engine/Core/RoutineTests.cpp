/*
 * Checks how a scene runs coroutines: when they start, when their waits end, and what stops them.
 * A routine runs inside StartRoutine up to its first wait, and later Frame calls resume it. The
 * routines report through references to locals or members, which must stay alive as long as the
 * routine can resume.
 */
#include "Engine/Core/Scene.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {
Routine Inner(std::vector<std::string>& out) {
    out.push_back("inner.begin");
    co_await NextFrame();
    out.push_back("inner.end");
}

Routine Outer(std::vector<std::string>& out) {
    out.push_back("outer.begin");
    // Awaiting a routine runs it as a child; the lines below wait until the child has ended.
    co_await Inner(out);
    out.push_back("outer.after-inner");
    co_await WaitForSeconds(0.5);
    out.push_back("outer.after-wait");
}

Routine Immediate(std::vector<std::string>& out) {
    out.push_back("immediate");
    // Makes the function a coroutine although it never waits.
    co_return;
}

Routine WithImmediateChild(std::vector<std::string>& out) {
    co_await Immediate(out);
    out.push_back("parent.same-frame");
    co_await NextFrame();
}
} // namespace

TEST(Routines, StartRunsAtOnceNestedRoutinesAndSecondsResumeOnTime) {
    Scene scene;
    std::vector<std::string> out;
    scene.StartRoutine(Outer(out));
    EXPECT_EQ(out, (std::vector<std::string>{"outer.begin", "inner.begin"}))
        << "runs to the first wait at once";

    scene.Frame(0.1);
    EXPECT_EQ(out.back(), "outer.after-inner") << "the outer resumes in the frame the inner ends";
    const std::size_t waitedAt = out.size();
    // The 0.5 s wait began during the first frame, so that frame does not count towards it: four
    // more give 0.4 s and the fifth reaches 0.5 s.
    for (int frame = 0; frame < 4; ++frame) {
        scene.Frame(0.1);
        EXPECT_EQ(out.size(), waitedAt) << "0.4 s of 0.5 s passed at frame " << frame;
    }
    scene.Frame(0.1);
    EXPECT_EQ(out.back(), "outer.after-wait");
    // A finished routine is removed from the scene's count.
    EXPECT_EQ(scene.routines().count(), 0u);
}

TEST(Routines, WaitsCountGameTimeNotRealTime) {
    Scene scene;
    std::vector<std::string> out;
    scene.time().SetTimeScale(0.5f);
    // The vector is passed as a parameter, not captured: captures live in the lambda object, which
    // ends with this statement, while parameters are kept in the coroutine's own frame.
    scene.StartRoutine([](std::vector<std::string>& log) -> Routine {
        co_await WaitForSeconds(1.0);
        log.push_back("done");
    }(out));
    for (int frame = 0; frame < 19; ++frame) {
        scene.Frame(0.1);
    }
    EXPECT_TRUE(out.empty()) << "1.9 s real is 0.95 s of game time";
    // The twentieth frame brings game time to 20 * 0.1 * 0.5 = 1.0 s.
    scene.Frame(0.1);
    EXPECT_EQ(out.size(), 1u);
}

TEST(Routines, ThreeSecondsAtSixtyFramesTakesOneHundredEightyFrames) {
    Scene scene;
    int frames = 0;
    bool done = false;
    scene.StartRoutine([](bool& flag) -> Routine {
        co_await WaitForSeconds(3.0f);
        flag = true;
    }(done));
    while (!done) {
        scene.Frame(1.0 / 60.0);
        ++frames;
    }
    // 180 frames of 1/60 s make exactly 3 s, so a rounding error in the summed time would show up
    // as one frame too many or too few.
    EXPECT_EQ(frames, 180);
}

TEST(Routines, AChildThatNeverWaitsCostsNoFrame) {
    Scene scene;
    std::vector<std::string> out;
    scene.StartRoutine(WithImmediateChild(out));
    // No Frame has run: parent and child both got this far inside StartRoutine.
    EXPECT_EQ(out, (std::vector<std::string>{"immediate", "parent.same-frame"}));
}

TEST(Routines, ARoutineStartedDuringUpdateDoesNotResumeInTheSameFrame) {
    Scene scene;
    struct Starter : Behaviour {
        int resumed = 0;
        bool started = false;
        void Update() override {
            // Update runs in both frames, and the flag keeps it to one routine.
            if (!started) {
                started = true;
                StartRoutine([](int& count) -> Routine {
                    co_await NextFrame();
                    ++count;
                }(resumed));
            }
        }
    };
    auto& starter = scene.CreateGameObject("S").AddComponent<Starter>();
    scene.Frame(0.01);
    // The routine was started in the middle of this frame, and NextFrame is not satisfied by what
    // is left of it.
    EXPECT_EQ(starter.resumed, 0);
    scene.Frame(0.01);
    EXPECT_EQ(starter.resumed, 1);
}

TEST(Routines, AnExceptionEndsTheRoutineAndIsLogged) {
    Scene scene;
    std::vector<std::string> messages;
    scene.log().AddListener([&](const std::string& message, const std::string&, LogType type) {
        if (type == LogType::Exception) {
            messages.push_back(message);
        }
    });
    bool after = false;
    scene.StartRoutine([](bool& reached) -> Routine {
        co_await [](void) -> Routine {
            throw std::runtime_error("missing level");
            // Never reached, but its presence makes the lambda a coroutine. Without it the throw
            // would happen in a plain call, before there was a routine to await.
            co_return;
        }();
        reached = true;
    }(after));
    // One message for two nested routines: the failure is logged once, and the waiting parent ends
    // without passing its await.
    EXPECT_EQ(messages, std::vector<std::string>{"missing level"});
    EXPECT_FALSE(after);
    EXPECT_EQ(scene.routines().count(), 0u);
}

TEST(Routines, StoppedWithTheirOwner) {
    Scene scene;
    struct Owner : Behaviour {};
    GameObject& object = scene.CreateGameObject("O");
    auto& owner = object.AddComponent<Owner>();
    int ticks = 0;
    // Started through the behaviour, not the scene, which ties this endless routine to its owner.
    owner.StartRoutine([](int& count) -> Routine {
        for (;;) {
            co_await NextFrame();
            ++count;
        }
    }(ticks));
    scene.Frame(0.01);
    // The first run stops at the wait before counting, so one frame gives one tick.
    EXPECT_EQ(ticks, 1);
    object.SetActive(false);
    scene.Frame(0.01);
    EXPECT_EQ(ticks, 1) << "deactivation stops the owner's routines";

    object.SetActive(true);
    // A new routine is needed, as the stopped one is not resumed by reactivation.
    owner.StartRoutine([](int& count) -> Routine {
        for (;;) {
            co_await NextFrame();
            ++count;
        }
    }(ticks));
    scene.Destroy(object);
    scene.Frame(0.01); // resumes once more, then the destroy at the end of the frame stops it
    scene.Frame(0.01);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(scene.routines().count(), 0u);
}
