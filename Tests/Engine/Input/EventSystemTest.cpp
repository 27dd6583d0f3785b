/*
 * Drives the event system with injected pointer input and checks who receives which events. Tests
 * place fake ray casters that map a screen position to an object, inject presses, moves and
 * releases, and run a scene frame before looking at the outcome. Recorder components append what
 * they receive to one log shared by the fixture, so the order across objects can be compared as
 * plain strings. Cast counts and the stored pointer data cover what the log can't show. The last
 * tests use ray casters that are components, which register themselves instead of being added by
 * hand.
 */
#include "Engine/Input/EventSystem.h"

#include "Engine/Core/Scene.h"
#include "Tests/Support/WholeScreenRaycaster.h"

#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace Engine {
namespace {

// Records every pointer event it gets as "<object> down|up|click <id>".
class Recorder final : public Behaviour,
                       public IPointerDownHandler,
                       public IPointerUpHandler,
                       public IPointerClickHandler {
public:
    explicit Recorder(std::vector<std::string>& log) : log_(log) {}
    void OnPointerDown(const PointerEventData& data) override { Add("down", data); }
    void OnPointerUp(const PointerEventData& data) override { Add("up", data); }
    void OnPointerClick(const PointerEventData& data) override {
        Add("click", data);
        // Kept beside the log because the log lines carry only the event name and the pointer id.
        lastClickCount = data.clickCount;
    }
    std::int32_t lastClickCount = 0;
    PointerEventData lastDown;

private:
    void Add(const char* what, const PointerEventData& data) {
        // Only a press is copied, so a later release or click leaves lastDown as the press
        // delivered it.
        if (std::string(what) == "down") {
            lastDown = data;
        }
        log_.push_back(gameObject().name() + " " + what + " " + std::to_string(data.pointerId));
    }
    std::vector<std::string>& log_;
};

// Hits whatever `hitAt` returns for a position; counts its casts.
class FakeRaycaster final : public IRaycaster {
public:
    FakeRaycaster(std::int32_t priority, std::function<GameObject*(glm::vec2)> hitAt)
        : priority_(priority), hitAt_(std::move(hitAt)) {}
    void Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) override {
        // Counted before the hit test, so a cast that finds nothing still shows up in the totals.
        ++casts;
        castPositions.push_back(data.position);
        if (GameObject* hit = hitAt_(data.position)) {
            RaycastResult result;
            result.gameObject = hit;
            result.module = this;
            result.distance = distance;
            // The results vector is shared by the casters of one pointer, so its size before the
            // push gives each hit a running number.
            result.index = static_cast<float>(results.size());
            result.screenPosition = data.position;
            results.push_back(result);
        }
    }
    std::int32_t sortOrderPriority() const override { return priority_; }
    bool IsRaycasterActive() const override { return active; }

    int casts = 0;
    std::vector<glm::vec2> castPositions;
    float distance = 0.0f;
    // Tests switch this off to take the caster out without removing it from the event system.
    bool active = true;

private:
    std::int32_t priority_;
    std::function<GameObject*(glm::vec2)> hitAt_;
};

// Gives each test a fresh scene with the event system installed and an empty log.
class EventSystemTest : public ::testing::Test {
protected:
    // The Recorder keeps a reference to the fixture's log, so objects made here all write to the
    // same list in the order of delivery.
    GameObject& Make(const std::string& name, Transform* parent = nullptr) {
        GameObject& object = scene.CreateGameObject(name, parent);
        object.AddComponent<Recorder>(log);
        return object;
    }
    // One frame is a sixtieth of a second, which the click counting test relies on to measure
    // time.
    void Frame() { scene.Frame(1.0 / 60.0); }

    Scene scene;
    // Initialised from scene, so it has to stay declared after it.
    EventSystem& events = EventSystem::Install(scene);
    std::vector<std::string> log;
};

TEST_F(EventSystemTest, UiHitTakesThePressAndTheSurfaceBehindGetsNothing) {
    GameObject& button = Make("button");
    GameObject& surface = Make("surface");
    // The UI covers the left half of the screen; the scene surface is everywhere.
    FakeRaycaster scene3d(0, [&surface](glm::vec2) { return &surface; });
    FakeRaycaster ui(kUiRaycasterPriority,
                     [&button](glm::vec2 p) { return p.x < 500.0f ? &button : nullptr; });
    // At x = 100 both casters report a hit, so only the priority decides; insertion order would
    // have given the press to the surface.
    events.AddRaycaster(scene3d); // added first, still ordered after the UI
    events.AddRaycaster(ui);

    events.InjectPointerDown(0, {100.0f, 200.0f});
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"button down 0"}));
    // Every ray caster was asked, the blocked one too.
    EXPECT_EQ(scene3d.casts, 1);
    EXPECT_EQ(ui.casts, 1);

    // At x = 800 the UI caster returns null, so the surface behind it is now the front hit.
    // Pointer 0 is still held but adds no further line.
    events.InjectPointerDown(1, {800.0f, 200.0f});
    Frame();
    EXPECT_EQ(log.back(), "surface down 1");
}

TEST_F(EventSystemTest, ReleaseGoesToThePressTargetAndClicksOnlyOverIt) {
    GameObject& left = Make("left");
    GameObject& right = Make("right");
    FakeRaycaster ui(kUiRaycasterPriority, [&](glm::vec2 p) { return p.x < 500.0f ? &left : &right; });
    events.AddRaycaster(ui);

    events.InjectPointerDown(0, {100.0f, 100.0f});
    Frame();
    // The pointer is over right when it is released. The up event still goes to left, which took
    // the press, and no click follows because the release is not over left.
    events.InjectPointerMove(0, {900.0f, 100.0f});
    events.InjectPointerUp(0, {900.0f, 100.0f});
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"left down 0", "left up 0"}));

    log.clear();
    events.InjectPointerDown(0, {100.0f, 100.0f});
    events.InjectPointerUp(0, {120.0f, 100.0f}); // press and release within one frame
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"left down 0", "left up 0", "left click 0"}));
    // Once the release is handled the pointer's data is dropped, so the same id can start afresh.
    EXPECT_EQ(events.GetPointer(0), nullptr);
}

TEST_F(EventSystemTest, PressClimbsToTheNearestHandlerAndAHitWithoutOneStillBlocks) {
    GameObject& panel = Make("panel");
    GameObject& label = scene.CreateGameObject("label", &panel.transform()); // no handler
    GameObject& decoration = scene.CreateGameObject("decoration");           // no handler anywhere
    GameObject& surface = Make("surface");
    // Splits the screen in three: label at lower left, decoration at lower right, and nothing from
    // the UI above y = 1000.
    FakeRaycaster ui(kUiRaycasterPriority, [&](glm::vec2 p) {
        return p.y > 1000.0f ? nullptr : (p.x < 500.0f ? &label : &decoration);
    });
    FakeRaycaster world(0, [&surface](glm::vec2) { return &surface; });
    events.AddRaycaster(ui);
    events.AddRaycaster(world);

    events.InjectPointerDown(0, {100.0f, 100.0f});
    events.InjectPointerDown(1, {900.0f, 100.0f});
    events.InjectPointerDown(2, {900.0f, 2000.0f});
    Frame();
    // Pointer 0 hits label, and its parent panel handles the press. Pointer 1 stops at decoration,
    // although the surface lies behind it. Pointer 2 misses the UI and reaches the surface.
    EXPECT_EQ(log, (std::vector<std::string>{"panel down 0", "surface down 2"}));
    // The raw target records the object that was hit even though no handler took the press; the
    // handler target stays null.
    EXPECT_EQ(events.GetPointer(1)->rawPointerPress.get(), &decoration);
    EXPECT_EQ(events.GetPointer(1)->pointerPress.get(), nullptr);
}

TEST_F(EventSystemTest, HeldPointersAreCastOnceAFrameWithTheirMovement) {
    GameObject& surface = Make("surface");
    FakeRaycaster world(0, [&surface](glm::vec2) { return &surface; });
    events.AddRaycaster(world);

    events.InjectPointerDown(3, {10.0f, 20.0f});
    Frame();
    EXPECT_EQ(world.casts, 1);
    // No input this frame: a pointer that is held is cast again even when it hasn't moved.
    Frame();
    EXPECT_EQ(world.casts, 2);
    // Two moves in one frame lead to a single cast, at the last position.
    events.InjectPointerMove(3, {15.0f, 22.0f});
    events.InjectPointerMove(3, {40.0f, 60.0f});
    Frame();
    EXPECT_EQ(world.casts, 3);
    EXPECT_EQ(world.castPositions.back(), glm::vec2(40.0f, 60.0f));
    const PointerEventData* pointer = events.GetPointer(3);
    ASSERT_NE(pointer, nullptr);
    // The delta spans the whole frame, not just the last move: (40, 60) minus (10, 20) is (30,
    // 40).
    EXPECT_EQ(pointer->delta, glm::vec2(30.0f, 40.0f));
    EXPECT_EQ(pointer->pressPosition, glm::vec2(10.0f, 20.0f));
    EXPECT_TRUE(events.IsPointerOverGameObject(3));

    events.InjectPointerUp(3, {40.0f, 60.0f});
    Frame();
    EXPECT_EQ(world.casts, 4); // the release casts where the finger left
    EXPECT_TRUE(events.heldPointerIds().empty());
    // With no pointer held, a frame casts nothing.
    Frame();
    EXPECT_EQ(world.casts, 4);
}

TEST_F(EventSystemTest, UnknownReleasesAndMovesAreIgnoredAndARepeatedPressEndsTheFirst) {
    GameObject& surface = Make("surface");
    FakeRaycaster world(0, [&surface](glm::vec2) { return &surface; });
    events.AddRaycaster(world);
    events.InjectPointerUp(7, {1.0f, 1.0f});
    events.InjectPointerMove(7, {1.0f, 1.0f});
    Frame();
    EXPECT_TRUE(log.empty());
    events.InjectPointerDown(7, {1.0f, 1.0f});
    // Pointer 7 is still down, so this press first finishes the old one. The surface is hit
    // everywhere, hence that implied release counts as a click too.
    events.InjectPointerDown(7, {2.0f, 2.0f});
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"surface down 7", "surface up 7", "surface click 7",
                                             "surface down 7"}));
}

TEST_F(EventSystemTest, DisabledHandlersInactiveObjectsAndInactiveRaycastersTakeNoPart) {
    GameObject& near = Make("near");
    GameObject& far = Make("far");
    FakeRaycaster front(10, [&near](glm::vec2) { return &near; });
    FakeRaycaster back(0, [&far](glm::vec2) { return &far; });
    events.AddRaycaster(front);
    events.AddRaycaster(back);

    // Disabling the handler leaves the object itself active, so the caster's hit on it still
    // counts.
    near.GetComponent<Recorder>()->SetEnabled(false);
    events.InjectPointerDown(0, {1.0f, 1.0f});
    events.InjectPointerUp(0, {1.0f, 1.0f});
    Frame();
    EXPECT_TRUE(log.empty()); // near still blocks: it was hit, it just does not handle

    // An inactive caster isn't asked at all, so near no longer blocks and the press gets through
    // to far.
    front.active = false;
    events.InjectPointerDown(0, {1.0f, 1.0f});
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"far down 0"}));
    EXPECT_EQ(front.casts, 1); // only the first press asked it (its release was at the same point)

    // The back caster would still return far, so the missing release comes from the object's state
    // and not from a missed hit.
    far.SetActive(false);
    events.InjectPointerUp(0, {1.0f, 1.0f});
    Frame();
    EXPECT_EQ(log.size(), 1u); // the press target went inactive: its release is not delivered
}

TEST_F(EventSystemTest, ClicksInARowAreCounted) {
    GameObject& button = Make("button");
    FakeRaycaster ui(kUiRaycasterPriority, [&button](glm::vec2) { return &button; });
    events.AddRaycaster(ui);
    auto* recorder = button.GetComponent<Recorder>();
    // Each pass is a full click within one frame, and the passes are one frame apart, close enough
    // to be counted as 1 and then 2.
    for (int click = 1; click <= 2; ++click) {
        events.InjectPointerDown(-1, {5.0f, 5.0f});
        events.InjectPointerUp(-1, {5.0f, 5.0f});
        Frame();
        EXPECT_EQ(recorder->lastClickCount, click);
    }
    for (int frame = 0; frame < 30; ++frame) { // half a second later the count starts again
        Frame();
    }
    events.InjectPointerDown(-1, {5.0f, 5.0f});
    events.InjectPointerUp(-1, {5.0f, 5.0f});
    Frame();
    EXPECT_EQ(recorder->lastClickCount, 1);
    EXPECT_EQ(recorder->lastDown.button, InputButton::Left);
}

TEST_F(EventSystemTest, AThrowingHandlerIsLoggedAndOtherPointersStillArrive) {
    class Throws final : public Behaviour, public IPointerDownHandler {
    public:
        void OnPointerDown(const PointerEventData&) override { throw std::runtime_error("handler failed"); }
    };
    GameObject& bad = scene.CreateGameObject("bad");
    bad.AddComponent<Throws>();
    GameObject& good = Make("good");
    FakeRaycaster ui(0, [&](glm::vec2 p) { return p.x < 10.0f ? &bad : &good; });
    events.AddRaycaster(ui);
    std::vector<std::string> errors;
    // Filters by type so that ordinary log messages can't upset the exact comparison of errors.
    scene.log().AddListener([&errors](const std::string& message, const std::string&, LogType type) {
        if (type == LogType::Exception) {
            errors.push_back(message);
        }
    });
    events.InjectPointerDown(0, {1.0f, 1.0f});
    // Shares a frame with the failing press and comes after it, so its delivery proves that the
    // exception didn't end the processing of that frame.
    events.InjectPointerDown(1, {50.0f, 1.0f});
    Frame();
    EXPECT_EQ(errors, (std::vector<std::string>{"handler failed"}));
    EXPECT_EQ(log, (std::vector<std::string>{"good down 1"}));
}

// A ray caster component that hits its own object everywhere.
class WholeScreen final : public TestSupport::WholeScreenRaycaster, public IPointerDownHandler {
public:
    void OnPointerDown(const PointerEventData&) override { ++downs; }
    int downs = 0;
};

TEST_F(EventSystemTest, RaycasterComponentsRegisterWhileActiveAndEnabled) {
    GameObject& object = scene.CreateGameObject("surface");
    auto& surface = object.AddComponent<WholeScreen>();
    // Adding the component was enough to register it; no AddRaycaster call and no frame came in
    // between.
    EXPECT_EQ(events.raycasters().size(), 1u);
    events.InjectPointerDown(0, {1.0f, 1.0f});
    Frame();
    EXPECT_EQ(surface.downs, 1);

    // Pointer 0 is still held here, so the registration changes while a press is in progress.
    surface.SetEnabled(false);
    EXPECT_TRUE(events.raycasters().empty());
    surface.SetEnabled(true);
    EXPECT_EQ(events.raycasters().size(), 1u);
    scene.DestroyImmediate(object);
    EXPECT_TRUE(events.raycasters().empty());
    events.InjectPointerUp(0, {1.0f, 1.0f});
    Frame(); // the pressed object is gone: nothing to deliver, nothing dangling
}

// Installing has to look for ray casters already in the scene, since this one became active when
// there was no event system to register with.
TEST(EventSystemInstall, PicksUpRaycastersMadeBeforeIt) {
    Scene scene;
    scene.CreateGameObject("early").AddComponent<WholeScreen>();
    EventSystem& events = EventSystem::Install(scene);
    EXPECT_EQ(events.raycasters().size(), 1u);
}

} // namespace
} // namespace Engine
