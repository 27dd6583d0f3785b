#include "Recorder.h"

#include <gtest/gtest.h>

using namespace Engine;

TEST(FrameOrder, CallbacksRunInFrameOrderWithHooks) {
    std::vector<std::string> journal; // outlives the scene, whose teardown still reports
    Scene scene;
    GameObject& object = scene.CreateGameObject("A");
    object.AddComponent<Recorder>(journal, "a");
    scene.AddFrameHook(FramePhase::AfterPhysicsStep, [&] { journal.push_back("hook.physics"); });
    scene.AddFrameHook(FramePhase::InputDispatch, [&] { journal.push_back("hook.input"); });
    scene.AddFrameHook(FramePhase::Render, [&] { journal.push_back("hook.render"); });
    scene.StartRoutine([](std::vector<std::string>& out) -> Routine {
        for (;;) {
            co_await NextFrame();
            out.push_back("routine");
        }
    }(journal));

    journal.clear();
    scene.Frame(0.02); // one physics step is due; Start comes after it, so no FixedUpdate yet
    EXPECT_EQ(journal, (std::vector<std::string>{"hook.physics", "a.Start", "hook.input", "a.Update",
                                                 "routine", "a.LateUpdate", "hook.render"}));
    journal.clear();
    scene.Frame(0.02);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.FixedUpdate", "hook.physics", "hook.input", "a.Update",
                                                 "routine", "a.LateUpdate", "hook.render"}));
}

TEST(FrameOrder, AwakeAndEnableAtAddStartBeforeFirstUpdate) {
    std::vector<std::string> journal; // outlives the scene, whose teardown still reports
    Scene scene;
    GameObject& object = scene.CreateGameObject("A");
    object.AddComponent<Recorder>(journal, "a");
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));

    // A component added during Update starts in the next frame, before its first Update.
    struct Spawner : Behaviour {
        std::vector<std::string>* journal = nullptr;
        bool spawned = false;
        void Update() override {
            if (!spawned) {
                spawned = true;
                gameObject().AddComponent<Recorder>(*journal, "b");
            }
        }
    };
    object.AddComponent<Spawner>().journal = &journal;
    scene.Frame(0.005); // short frames: no physics step in this test
    journal.clear();
    scene.Frame(0.005);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST(FrameOrder, InactiveObjectsAndDisabledBehavioursGetNoCallbacks) {
    std::vector<std::string> journal; // outlives the scene, whose teardown still reports
    Scene scene;
    GameObject& parent = scene.CreateGameObject("P");
    GameObject& child = scene.CreateGameObject("C", &parent.transform());
    parent.SetActive(false);
    auto& recorder = child.AddComponent<Recorder>(journal, "c");
    scene.Frame(0.01);
    EXPECT_TRUE(journal.empty()) << "not even Awake while the parent is inactive";

    parent.SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    recorder.SetEnabled(false);
    journal.clear();
    scene.Frame(0.01);
    EXPECT_TRUE(journal.empty());
    recorder.SetEnabled(true);
    scene.Frame(0.01);
    EXPECT_EQ(journal, (std::vector<std::string>{"c.OnEnable", "c.Start", "c.Update", "c.LateUpdate"}));
    journal.clear();
    parent.SetActive(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"c.OnDisable"}));
}

TEST(FrameOrder, AnExceptionInACallbackIsLoggedAndTheFrameGoesOn) {
    std::vector<std::string> journal; // outlives the scene, whose teardown still reports
    Scene scene;
    struct Thrower : Behaviour {
        void Update() override { throw std::runtime_error("boom"); }
    };
    std::vector<std::pair<std::string, LogType>> logged;
    scene.log().AddListener([&](const std::string& message, const std::string&, LogType type) {
        logged.emplace_back(message, type);
    });
    scene.CreateGameObject("T").AddComponent<Thrower>();
    scene.CreateGameObject("R").AddComponent<Recorder>(journal, "r");
    journal.clear();
    scene.Frame(0.01);
    EXPECT_EQ(logged, (std::vector<std::pair<std::string, LogType>>{{"boom", LogType::Exception}}));
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Start", "r.Update", "r.LateUpdate"}));
}

TEST(FrameOrder, EveryThrowingCallbackOfAPassIsLoggedAndEveryOtherOneStillRunsOnce) {
    // Throwers first, together, between others and last: the pass goes on after each one.
    std::vector<std::string> journal;
    Scene scene;
    struct Thrower : Behaviour {
        explicit Thrower(std::string label) : label_(std::move(label)) {}
        void Update() override { throw std::runtime_error(label_); }
        std::string label_;
    };
    std::vector<std::string> logged;
    scene.log().AddListener(
        [&](const std::string& message, const std::string&, LogType) { logged.push_back(message); });
    for (const char* label : {"!1", "a", "!2", "!3", "b", "!4"}) {
        GameObject& object = scene.CreateGameObject(label);
        if (label[0] == '!') {
            object.AddComponent<Thrower>(label);
        } else {
            object.AddComponent<Recorder>(journal, label);
        }
    }
    scene.Frame(0.02);
    journal.clear();
    logged.clear();
    scene.Frame(0.02);
    EXPECT_EQ(logged, (std::vector<std::string>{"!1", "!2", "!3", "!4"}));
    EXPECT_EQ(journal, (std::vector<std::string>{"a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.Update",
                                                 "a.LateUpdate", "b.LateUpdate"}));
}

TEST(FrameOrder, UpdatesKeepCreationOrderAcrossDestroys) {
    // Destroys leave holes in the update list; closing them must not reorder the survivors.
    std::vector<std::string> journal;
    Scene scene;
    std::vector<GameObject*> objects;
    for (const char* label : {"a", "b", "c", "d", "e"}) {
        GameObject& object = scene.CreateGameObject(label);
        object.AddComponent<Recorder>(journal, label);
        objects.push_back(&object);
    }
    scene.Frame(0.02);
    scene.Destroy(*objects[1]);
    scene.DestroyImmediate(*objects[3]);
    scene.Frame(0.02);
    scene.CreateGameObject("f").AddComponent<Recorder>(journal, "f");
    scene.Destroy(*objects[0]->GetComponent<Recorder>());
    scene.Frame(0.02);
    journal.clear();
    scene.Frame(0.02);
    EXPECT_EQ(journal, (std::vector<std::string>{"c.FixedUpdate", "e.FixedUpdate", "f.FixedUpdate",
                                                 "c.Update", "e.Update", "f.Update", "c.LateUpdate",
                                                 "e.LateUpdate", "f.LateUpdate"}));
}

TEST(FrameOrder, StartAgainRunsStartAtTheNextStartPassInRequestOrder) {
    // A pooled object handed out again starts where a new component would: at the next start pass,
    // after components asked for earlier, and takes no part in the passes until then.
    std::vector<std::string> journal;
    Scene scene;
    GameObject& first = scene.CreateGameObject("A");
    Recorder& a = first.AddComponent<Recorder>(journal, "a");
    GameObject& second = scene.CreateGameObject("B");
    Recorder& b = second.AddComponent<Recorder>(journal, "b");
    scene.Frame(0.02);

    // B waits inactive; asked first, it joins the pass only when activated, after A.
    second.SetActive(false);
    scene.StartAgain(b);
    scene.StartAgain(a);
    second.SetActive(true);
    journal.clear();
    scene.Frame(0.02);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate",
                                                 "b.LateUpdate"}));

    // Asked twice before the pass, or before its first Start ever ran: still one Start.
    scene.StartAgain(a);
    scene.StartAgain(a);
    GameObject& third = scene.CreateGameObject("C");
    scene.StartAgain(third.AddComponent<Recorder>(journal, "c"));
    journal.clear();
    scene.Frame(0.02);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"b.FixedUpdate", "a.Start", "c.Start", "a.Update", "b.Update",
                                        "c.Update", "a.LateUpdate", "b.LateUpdate", "c.LateUpdate"}));
}
