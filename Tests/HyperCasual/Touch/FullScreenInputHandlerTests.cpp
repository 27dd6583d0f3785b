/*
 * Checks how a full-screen touch surface turns raycasts, presses and releases into pointer state.
 * Some tests inject pointers into the runtime and step it, so events arrive through the event
 * system; others call the handler directly to control exactly which events arrive. Both a pointer
 * per id and one main pointer, shared by all ids, are checked. Freshness depends on the frame
 * number stored in a pointer, so it matters whether a step lies between an event and
 * ManualLateUpdate.
 */
#include "Engine/Platform/Screen.h"
#include "Engine/Runtime/TestRuntime.h"
#include "HyperCasual/Touch/FullScreenInputHandler.h"

#include <gtest/gtest.h>

using Velkor::HyperCasual::FullScreenInputHandler;

namespace {

// A 600 x 800 phone with the handler on a surface of its own, driven by injected pointers.
struct Surface {
    // Declared before `handler`, which is created in this runtime's scene while the members are
    // initialised.
    Engine::TestRuntime runtime{{.device = "600x800@300"}};
    FullScreenInputHandler& handler =
        runtime.scene().CreateGameObject("Surface").AddComponent<FullScreenInputHandler>();

    Surface() { runtime.Step(); }

    // Gives access to the concrete pointer type. As a reference cast it throws std::bad_cast on a
    // mismatch instead of yielding null.
    FullScreenInputHandler::Pointer& main() {
        return dynamic_cast<FullScreenInputHandler::Pointer&>(handler.MainPointer());
    }
    std::int32_t frame() { return static_cast<std::int32_t>(runtime.scene().time().frameCount()); }
    // Skips null entries, so the result is the number of pointers present and not the length of
    // the list.
    std::size_t pointerCount() {
        std::size_t count = 0;
        for (const auto& pointer : handler.GetPointers()) {
            count += pointer != nullptr ? 1 : 0;
        }
        return count;
    }
    // Fills in only the id and the position; the other event fields keep their defaults.
    Engine::PointerEventData Event(std::int32_t id, glm::vec2 position) {
        Engine::PointerEventData data;
        data.pointerId = id;
        data.position = position;
        return data;
    }
};

} // namespace

TEST(FullScreenInputHandler, MainPointerBeforeAnyEventIsReleasedAtTheOrigin) {
    Surface surface;
    auto& main = surface.main();
    // The smallest 32-bit integer, written as a subtraction because 2147483648 doesn't fit in an
    // int literal.
    EXPECT_EQ(main.Id(), -2147483647 - 1);
    EXPECT_FALSE(main.Down());
    EXPECT_EQ(main.ScreenPosition(), glm::vec2(0.0f));
    EXPECT_EQ(main.DownScreenPosition(), glm::vec2(0.0f));
    EXPECT_EQ(main.UpdateFrame(), 0);
    EXPECT_EQ(main.DownTime(), FullScreenInputHandler::MinDate);
    EXPECT_EQ(&surface.handler.MainPointer(), &main) << "never replaced";
}

TEST(FullScreenInputHandler, NormalisesByTheShorterSide) {
    struct Case {
        Engine::PixelSize screen;
        glm::vec2 position;
        glm::vec2 expected;
    };
    // Both coordinates are divided by the shorter side: 300 / 600 = 0.5 and 400 / 600 = 0.6667 in
    // either orientation. The longer axis can therefore go beyond 1.
    for (const Case& c :
         {Case{{600, 800}, {300, 400}, {0.5f, 0.6667f}}, Case{{800, 600}, {300, 400}, {0.5f, 0.6667f}},
          Case{{500, 500}, {250, 100}, {0.5f, 0.2f}}}) {
        Engine::Screen screen(Engine::DeviceProfile{c.screen, 300.0f});
        const glm::vec2 normalized = FullScreenInputHandler::NormalizePointer(c.position, screen);
        EXPECT_NEAR(normalized.x, c.expected.x, 1e-4) << c.screen.width << "x" << c.screen.height;
        EXPECT_NEAR(normalized.y, c.expected.y, 1e-4) << c.screen.width << "x" << c.screen.height;
    }
}

TEST(FullScreenInputHandler, HitsOnlyInsideTheScreenAndReportsItself) {
    Surface surface;
    // Two placeholder hits, so that appending can be told from replacing and the index has a value
    // other than zero.
    std::vector<Engine::RaycastResult> hits(2);
    surface.handler.Raycast(surface.Event(4, {600.0f, 10.0f}), hits);
    surface.handler.Raycast(surface.Event(4, {10.0f, 800.0f}), hits);
    surface.handler.Raycast(surface.Event(4, {-0.5f, 10.0f}), hits);
    EXPECT_EQ(hits.size(), 2u) << "the right and top edges are outside";
    EXPECT_EQ(surface.pointerCount(), 0u) << "an outside cast changes nothing";
    EXPECT_EQ(surface.main().UpdateFrame(), 0);

    surface.handler.distanceFromCamera = 3.0f;
    // The origin counts as inside, while x = 600 and y = 800 don't: the low edges are included and
    // the high ones excluded.
    surface.handler.Raycast(surface.Event(4, {0.0f, 0.0f}), hits);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[2].gameObject.get(), &surface.handler.gameObject());
    EXPECT_EQ(hits[2].module, &surface.handler);
    EXPECT_EQ(hits[2].distance, 3.0f);
    EXPECT_EQ(hits[2].index, 2.0f) << "the number of hits already in the list";
    // A cast that hits has side effects: it stamps the main pointer with the current frame and
    // creates the pointer for its id.
    EXPECT_EQ(surface.main().UpdateFrame(), surface.frame());
    ASSERT_NE(surface.handler.GetPointer(4), nullptr);
}

TEST(FullScreenInputHandler, PressHoldMoveAndResetThroughTheEventSystem) {
    Surface surface;
    surface.runtime.PointerDown(1, {100.0f, 100.0f});
    surface.runtime.Step();
    auto& main = surface.main();
    EXPECT_TRUE(main.Down());
    EXPECT_EQ(main.UpdateFrame(), surface.frame());
    EXPECT_NE(main.DownTime(), FullScreenInputHandler::MinDate);

    surface.runtime.PointerMove(1, {160.0f, 140.0f});
    surface.runtime.Step();
    auto finger = surface.handler.GetPointer(1);
    ASSERT_NE(finger, nullptr);
    // With one finger down, the main pointer and the finger's own pointer must report the same
    // movement: (160, 140) - (100, 100) = (60, 40), or 0.1 and 0.0667 once divided by the
    // 600-pixel side.
    FullScreenInputHandler::IPointer* views[] = {&main, finger.get()};
    for (FullScreenInputHandler::IPointer* pointer : views) {
        EXPECT_EQ(pointer->DownScreenPositionDelta(), glm::vec2(60.0f, 40.0f));
        EXPECT_NEAR(pointer->DownNormalizedScreenPositionDelta().x, 0.1f, 1e-6);
        EXPECT_NEAR(pointer->DownNormalizedScreenPositionDelta().y, 40.0f / 600.0f, 1e-6);
    }
    // Moves the press origin to the current position without releasing, so later deltas are
    // measured from (160, 140).
    finger->ResetDownPointer();
    EXPECT_EQ(finger->DownScreenPositionDelta(), glm::vec2(0.0f));
    EXPECT_EQ(finger->DownScreenPosition(), glm::vec2(160.0f, 140.0f));
    EXPECT_TRUE(finger->Down());

    // The finger lifts at a place it never moved to. The main pointer gets that position from the
    // cast, since a release alone leaves its position unchanged.
    surface.runtime.PointerUp(1, {300.0f, 300.0f});
    surface.runtime.Step();
    EXPECT_FALSE(main.Down());
    EXPECT_EQ(main.ScreenPosition(), glm::vec2(300.0f, 300.0f)) << "the release is cast first";
}

TEST(FullScreenInputHandler, LookupsNeverAddAndAnUnknownReleaseAddsAStalePointer) {
    Surface surface;
    EXPECT_EQ(surface.handler.GetPointer(9), nullptr);
    EXPECT_EQ(surface.pointerCount(), 0u);

    surface.handler.OnPointerDown(surface.Event(1, {50.0f, 50.0f}));
    // Id 9 was never pressed. Its release still creates a pointer, but with frame 0, and it also
    // lifts the main pointer although finger 1 is down.
    surface.handler.OnPointerUp(surface.Event(9, {10.0f, 10.0f}));
    auto released = std::dynamic_pointer_cast<FullScreenInputHandler::Pointer>(surface.handler.GetPointer(9));
    ASSERT_NE(released, nullptr);
    EXPECT_FALSE(released->Down());
    EXPECT_EQ(released->UpdateFrame(), 0);
    EXPECT_FALSE(surface.main().Down());
    // Still where finger 1 pressed: the release at (10, 10) changes only the pressed state.
    EXPECT_EQ(surface.main().ScreenPosition(), glm::vec2(50.0f, 50.0f));

    // Drops pointers not updated in the current frame. Pointer 9 carries frame 0 and goes, while
    // pointer 1 was stamped by its press.
    surface.handler.ManualLateUpdate();
    EXPECT_EQ(surface.handler.GetPointer(9), nullptr);
    EXPECT_NE(surface.handler.GetPointer(1), nullptr) << "pressed this frame, so fresh";
}

TEST(FullScreenInputHandler, OneLiftedFingerReleasesTheMainPointer) {
    Surface surface;
    surface.runtime.PointerDown(1, {100.0f, 100.0f});
    surface.runtime.PointerDown(2, {400.0f, 500.0f});
    surface.runtime.Step(3);
    EXPECT_TRUE(surface.main().Down());
    // The main pointer has a single pressed state for all fingers, so lifting finger 1 clears it
    // while finger 2 stays down.
    surface.runtime.PointerUp(1, {100.0f, 100.0f});
    surface.runtime.Step(3);
    EXPECT_TRUE(surface.handler.GetPointer(2)->Down());
    EXPECT_FALSE(surface.main().Down()) << "not recomputed from the fingers still held";
}

TEST(FullScreenInputHandler, MainPointerFollowsTheLastCast) {
    Surface surface;
    std::vector<Engine::RaycastResult> hits;
    // No press is needed: casts alone move the main pointer, and the latest one wins whichever id
    // it carries, even within one frame.
    surface.handler.Raycast(surface.Event(2, {400.0f, 500.0f}), hits);
    surface.handler.Raycast(surface.Event(1, {100.0f, 120.0f}), hits);
    EXPECT_EQ(surface.main().ScreenPosition(), glm::vec2(100.0f, 120.0f));
    surface.handler.Raycast(surface.Event(2, {410.0f, 510.0f}), hits);
    EXPECT_EQ(surface.main().ScreenPosition(), glm::vec2(410.0f, 510.0f));
}

TEST(FullScreenInputHandler, APointerNotSeenForAFrameIsDroppedAndKeepsItsLastState) {
    Surface surface;
    // Sent straight to the handler and not injected into the runtime, so the next step brings no
    // cast that would refresh pointer 5.
    surface.handler.OnPointerDown(surface.Event(5, {30.0f, 40.0f}));
    auto view = surface.handler.GetPointer(5);
    surface.handler.ManualLateUpdate();
    EXPECT_TRUE(surface.main().Down()) << "fresh in the frame of its press";

    surface.runtime.Step();
    surface.handler.ManualLateUpdate();
    EXPECT_EQ(surface.handler.GetPointer(5), nullptr);
    // No release ever arrives for the dropped pointer, so dropping it must also lift the main
    // pointer, or that would stay pressed.
    EXPECT_FALSE(surface.main().Down());
    EXPECT_TRUE(view->Down()) << "a kept view sees the frozen state";
    EXPECT_EQ(view->ScreenPosition(), glm::vec2(30.0f, 40.0f));

    surface.handler.OnPointerDown(surface.Event(5, {60.0f, 70.0f}));
    // `view` still owns the old pointer, so the new one can't reuse its address and the comparison
    // is meaningful.
    EXPECT_NE(surface.handler.GetPointer(5), view) << "a later event makes a new pointer";
}
