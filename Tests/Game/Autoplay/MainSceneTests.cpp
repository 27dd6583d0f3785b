// The shipped main scene: wired as the driver expects, and the restart button takes its press
// before the full-screen touch surface.
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Platform/Screen.h"
#include "Engine/Render/Components/Camera.h"
#include "Engine/Render/Components/MeshRenderer.h"
#include "Engine/Render/Components/ParticleSystem.h"
#include "Engine/UI/Graphic.h"
#include "Game/InstructionHint.h"
#include "Game/Level.h"
#include "Game/Player.h"
#include "Tests/Game/Autoplay/ShippedGame.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <set>
#include <tuple>

// The checks before the first step cover the references the scene file itself supplies; those
// after it cover what Main sets up when it runs.
TEST(MainScene, IsWiredAndPlaysTheStoredLevel) {
    AutoplayTest::ShippedGame game({});
    ASSERT_NE(game.main, nullptr);
    EXPECT_TRUE(game.main->levelComplete);
    EXPECT_TRUE(game.main->inputHandler);
    EXPECT_TRUE(game.main->inputHandler->attachedCamera);
    EXPECT_TRUE(game.main->systemService);
    EXPECT_TRUE(game.main->cpiTestKit);
    EXPECT_TRUE(game.main->FollowCamera);
    EXPECT_TRUE(game.main->RestartButton);
    EXPECT_NE(game.main->HookPointPrefab, nullptr);
    EXPECT_TRUE(game.main->SpeedEffect);
    // An ASSERT, because the next line dereferences ProgressView and would crash on an empty
    // reference.
    ASSERT_TRUE(game.main->ProgressView);
    EXPECT_TRUE(game.main->ProgressView->Label && game.main->ProgressView->Fill);
    EXPECT_NE(game.main->ConfettiPrefab, nullptr);
    EXPECT_TRUE(game.main->levelComplete->caption);
    // Both must be the same camera object, not merely two cameras that exist.
    EXPECT_EQ(Engine::Camera::main(game.scene()), game.main->inputHandler->attachedCamera.get());
    game.runtime.Step(2);
    ASSERT_NE(game.main->level(), nullptr);
    // The default options store level index 0, which selects the first name and shows as "Level
    // 1": the label counts from one.
    EXPECT_EQ(game.main->levelName(), game.main->levelNames()[0]);
    // The panel object exists from the start and is only switched off until a level is cleared.
    EXPECT_FALSE(game.main->levelComplete->main->enabled());
    EXPECT_EQ(game.main->ProgressView->Label->text(), "Level 1");
}

TEST(MainScene, TheRestartButtonRestartsWithoutThrowingAHook) {
    // The hold scheme: the tap scheme picks its first hook at start, so "no hook" reads differently.
    AutoplayTest::ShippedGame::Options options;
    options.groups = {{"ControlScheme", "AnywhereV2"}};
    AutoplayTest::ShippedGame game(options);
    game.runtime.Step(5);
    // The button sits in the top right corner of the default 1080 x 2400 phone, whatever output
    // resolution the system service chose for it.
    const auto* screen = game.scene().FindService<Engine::Screen>();
    // Each axis has its own factor. On a screen 540 wide the x factor is 0.5, and the button's 950
    // becomes 475.
    const glm::vec2 scale(static_cast<float>(screen->width()) / 1080.0f,
                          static_cast<float>(screen->height()) / 2400.0f);
    // Pointer y grows upwards from the bottom edge, so 2250 of 2400 is near the top.
    const glm::vec2 button = glm::vec2(950.0f, 2250.0f) * scale;
    game.runtime.PointerDown(0, button);
    // Pointer changes take effect in a step, so the press is checked while still held, and the
    // release gets a step of its own.
    game.runtime.Step();
    EXPECT_FALSE(game.main->inputHandler->MainPointer().Down()) << "the UI took the press";
    game.runtime.PointerUp(0, button);
    game.runtime.Step();
    // The load at start-up counts as the first, so one restart makes two.
    EXPECT_EQ(game.main->levelLoadCount(), 2);
    EXPECT_EQ(game.main->level()->Player()->CurrentHook, nullptr);

    // The same pointer is pressed again after its release, so a touch surface left blocked by the
    // restart would show up here.
    game.runtime.PointerDown(0, glm::vec2(540.0f, 1600.0f) * scale);
    game.runtime.Step();
    EXPECT_TRUE(game.main->inputHandler->MainPointer().Down()) << "anywhere else is the touch surface";
}

TEST(MainScene, AClearBurstsConfettiOfEveryColourAroundTheHeroAndOpensTheGate) {
    AutoplayTest::ShippedGame game({});
    game.runtime.Step(2);
    // The reference holds only while this level stays loaded; the ten frames below end well before
    // the panel's three seconds are over.
    Tarnwick::Level& level = *game.main->level();
    level.ForceClear();
    game.runtime.Step(10);
    Engine::Transform* confetti = level.transform().Find("Confetti");
    ASSERT_NE(confetti, nullptr) << "under the level, so it goes with it";
    EXPECT_LT(glm::distance(confetti->position(), level.Player()->RootBone->position()), 12.0f);
    // The set keeps each RGB triple once, so its size is the number of distinct colours, however
    // many systems share one. Alpha is left out.
    std::set<std::tuple<float, float, float>> colours;
    for (const auto* pieces : confetti->gameObject().GetComponentsInChildren<Engine::ParticleSystem>()) {
        EXPECT_GT(pieces->particleCount(), 0u);
        colours.insert({pieces->startColor().r, pieces->startColor().g, pieces->startColor().b});
    }
    EXPECT_GE(colours.size(), 4u);
    EXPECT_EQ(game.main->levelComplete->caption->text(), "Level 1 cleared");
    // The gate opens by disabling its renderer; the Goal object itself stays and can still be
    // reached.
    EXPECT_FALSE(level.Goal->gameObject().GetComponent<Engine::MeshRenderer>()->enabled())
        << "the camera sees the burst untinted by the gate";
}

// A fresh install: the instruction is up over the level, none of its parts takes a press, and the
// hero stands where the level put it until the player's first press.
TEST(MainScene, AFreshInstallShowsTheInstructionOverASettledHero) {
    AutoplayTest::ShippedGame game({});
    // Long enough for the hero to drop and come to rest; the velocity and height checks below
    // depend on that.
    game.runtime.Step(150);
    const Tarnwick::InstructionHint* hint = game.main->instructionHint.get();
    ASSERT_NE(hint, nullptr);
    ASSERT_TRUE(hint->visible());
    // One graphic that accepts raycasts would be enough to swallow a press meant for the game, so
    // the whole subtree is checked.
    for (const auto* graphic : hint->instruction->gameObject().GetComponentsInChildren<Engine::Graphic>()) {
        EXPECT_FALSE(graphic->raycastTarget()) << graphic->gameObject().name();
    }

    const Engine::Transform& root = *game.main->level()->Player()->RootBone;
    // The y part of the rotated up vector is the cosine of the tilt: 1 is upright, 0 lies flat,
    // and 0.98 allows about 11 degrees.
    EXPECT_GT((root.rotation() * glm::vec3(0, 1, 0)).y, 0.98f) << "upright, not on its face";
    const auto* body = root.gameObject().GetComponent<Engine::Rigidbody>();
    EXPECT_LT(glm::length(body->velocity()), 0.1f) << "at rest on the floor";
    EXPECT_LT(root.position().y, 2.0f) << "on the floor, not in the air";

    const auto* screen = game.scene().FindService<Engine::Screen>();
    // Taken from the actual screen size, so it needs no scaling from the 1080 x 2400 canvas.
    const glm::vec2 centre(static_cast<float>(screen->width()) / 2.0f,
                           static_cast<float>(screen->height()) / 2.0f);
    game.runtime.PointerDown(0, centre);
    game.runtime.Step();
    EXPECT_TRUE(game.main->inputHandler->MainPointer().Down()) << "the press goes through the overlay";
}
