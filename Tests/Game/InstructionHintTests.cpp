/*
 * Checks when the first-play instruction is on screen: from a fresh install until a hook above the
 * floor, again after two floor hooks in a row, and never after the first clear. HintScene wires
 * overlay, hint and game flow together, Aim plays the hero's report of a hook, and Clear ends the
 * level. The state that outlives a scene is kept in the data directory, so two scenes opened on
 * the same directory act as one app before and after a restart.
 */
#include "Engine/Physics/BoxCollider.h"
#include "Game/InstructionHint.h"
#include "HyperCasual/Ui/Instruction.h"
#include "Tests/Game/GameFlowScene.h"
#include "Tests/Support/TempDirectory.h"

#include <gtest/gtest.h>

using GameFlowTest::GameFlowScene;

namespace {
// The shipped scene's wiring of the first-play instruction, over the game-flow scene, with a floor
// and a beam for the hero's aims to report.
struct HintScene {
    GameFlowScene game;
    Velkor::HyperCasual::Instruction* overlay = nullptr;
    Tarnwick::InstructionHint* hint = nullptr;
    Engine::Collider* ground = nullptr;
    Engine::Collider* beam = nullptr;

    explicit HintScene(const std::filesystem::path& data, std::vector<std::string> groups = {})
        : game({.groups = std::move(groups), .dataDirectory = data}) {
        Engine::Scene& scene = game.scene();
        auto& overlayObject = scene.CreateGameObject("Instruction");
        overlay = &overlayObject.AddComponent<Velkor::HyperCasual::Instruction>();
        overlay->hand =
            &scene.CreateGameObject("Hand", &overlayObject.transform()).AddComponent<Engine::RectTransform>();
        overlay->label =
            &scene.CreateGameObject("Label", &overlayObject.transform()).AddComponent<Engine::Text>();
        // The hint sits on the driver's own object, and the references in both directions are set
        // before the first frame, in which the level loads and the hint starts listening to its
        // hero.
        hint = &game.main->gameObject().AddComponent<Tarnwick::InstructionHint>();
        hint->instruction = overlay;
        game.main->instructionHint = hint;
        ground = &scene.CreateGameObject("Ground").AddComponent<Engine::BoxCollider>();
        beam = &scene.CreateGameObject("Arch").AddComponent<Engine::BoxCollider>();
        game.runtime.Step();
    }

    void Aim(Engine::Collider* hit, glm::vec3 point) {
        // Once the instruction is done, nothing listens any more.
        if (auto* hero = game.level()->Player(); hero->OnHookAimed) {
            hero->OnHookAimed(hit, point);
        }
    }
    // Both parts must agree: a visible overlay with its hand switched off does not count as shown.
    bool Shown() const { return overlay->visible() && overlay->hand->gameObject().activeSelf(); }
    void Clear() {
        game.level()->ForceClear();
        game.runtime.Step(2);
    }
};
} // namespace

TEST(InstructionHint, ShownOnAFreshInstallUntilAHookAboveTheFloorAndBackAfterFloorHooks) {
    TestSupport::TempDirectory data;
    HintScene scene(data.path());
    ASSERT_TRUE(scene.Shown());
    ASSERT_TRUE(scene.game.level()->Player()->OnHookAimed) << "the hint follows the hero's aims";
    EXPECT_EQ(scene.overlay->gesture(), Velkor::HyperCasual::InstructionGesture::Hold);
    EXPECT_EQ(scene.overlay->label->text(), "Hold to hook, release to swing");

    scene.Aim(scene.ground, {0, 0, 10});
    // The point is 40 up, so height alone would make this a good hook; without a collider it must
    // not hide the instruction.
    scene.Aim(nullptr, {0, 40, 60});      // the open sky
    scene.Aim(scene.beam, {0, 0.5f, 10}); // a beam's low end counts as the floor
    EXPECT_TRUE(scene.Shown()) << "only floor hooks so far";

    scene.Aim(scene.beam, {0, 27, 30});
    EXPECT_FALSE(scene.Shown());
    EXPECT_FALSE(scene.overlay->hand->gameObject().activeSelf());

    // The count of floor hooks runs 1 here, back to 0 with the beam at height 27, then 1 at z 50
    // and 2 at z 52, which brings the instruction back.
    scene.Aim(scene.ground, {0, 0, 40});
    EXPECT_FALSE(scene.Shown()) << "one floor hook is a slip";
    scene.Aim(scene.beam, {0, 27, 42});
    scene.Aim(scene.ground, {0, 0, 50});
    EXPECT_FALSE(scene.Shown()) << "a good hook in between starts the count again";
    scene.Aim(scene.ground, {0, 0, 52});
    EXPECT_TRUE(scene.Shown()) << "two floor hooks in a row";

    // A restart of the level before any clear keeps teaching.
    scene.game.level()->LoseLevel();
    // Two frames: the running level's routine ends in the first and the level is loaded again in
    // the second, with a new hero.
    scene.game.runtime.Step(2);
    EXPECT_TRUE(scene.Shown());
    EXPECT_FALSE(scene.hint->done());
}

TEST(InstructionHint, TheFirstClearEndsItForGoodAcrossRestarts) {
    TestSupport::TempDirectory data;
    {
        HintScene scene(data.path(), {"", "ControlScheme_AnywhereHybrid"});
        ASSERT_TRUE(scene.Shown());
        EXPECT_EQ(scene.overlay->gesture(), Velkor::HyperCasual::InstructionGesture::Tap)
            << "the tap scheme acts out taps";
        scene.Clear();
        EXPECT_FALSE(scene.Shown());
        EXPECT_TRUE(scene.hint->done());
        // At 0.02 s a frame this is about four seconds, so the aims below reach the hero of the
        // next level.
        scene.game.runtime.Step(200); // past the panel's three seconds into the next level
        EXPECT_FALSE(scene.Shown());
        scene.Aim(scene.ground, {0, 0, 10});
        scene.Aim(scene.ground, {0, 0, 12});
        EXPECT_FALSE(scene.Shown()) << "floor hooks after the first clear bring nothing back";
    }
    // The first scene is gone by the end of the block above, while the directory outlives both
    // scenes, so what it stored is all that carries over.
    HintScene restarted(data.path());
    EXPECT_FALSE(restarted.Shown()) << "the stored flag holds after the app restarts";
}

TEST(InstructionHint, TheLineFollowsTheSystemLanguage) {
    using Velkor::HyperCasual::InstructionGesture;
    using Velkor::HyperCasual::InstructionLine;
    // The line is chosen from gesture and language name without a scene. Plain "Chinese" shares
    // the simplified text, and a language with no line of its own, such as German here, gets the
    // English one.
    EXPECT_EQ(InstructionLine(InstructionGesture::Hold, "Japanese"), "長押しでフック、離してスイング");
    EXPECT_EQ(InstructionLine(InstructionGesture::Hold, "ChineseSimplified"), "按住挂钩，松开摆荡");
    EXPECT_EQ(InstructionLine(InstructionGesture::Hold, "Chinese"), "按住挂钩，松开摆荡");
    EXPECT_EQ(InstructionLine(InstructionGesture::Tap, "ChineseTraditional"), "點擊掛鉤並擺盪");
    EXPECT_EQ(InstructionLine(InstructionGesture::Hold, "German"), "Hold to hook, release to swing");
}
