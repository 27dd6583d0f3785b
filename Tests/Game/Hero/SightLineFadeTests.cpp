/*
 * Checks that scenery standing between the camera and the hero fades to see-through and later
 * returns to its shared material. The scene struct puts a follow camera behind the hero, AddWall
 * places walls relative to the hero, and Play runs frames in which the camera moves before the
 * hero's scene steps. The tests then read the drawn material, whether the renderer holds a
 * material instance of its own, and the fade's list of faded renderers. Walls start on one stone
 * material, so a fade that wrote to the shared material would show there.
 */
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Render/Components/MeshFilter.h"
#include "Engine/Render/Components/MeshRenderer.h"
#include "Engine/Render/MeshPrimitives.h"
#include "Game/FollowCamera.h"
#include "Game/SightLineFade.h"
#include "Tests/Game/Hero/HeroTestScene.h"

#include <gtest/gtest.h>
#include <memory>

using namespace Tarnwick;
using HeroTest::HeroScene;

namespace {

// The camera rig 4 up and 9 behind the hero, with the fade on it; scenery walls that share one
// stone material, drawn as boxes of their collider's size.
struct SightLineScene {
    HeroScene hero;
    FollowCamera* rig = nullptr;
    SightLineFade* fade = nullptr;
    std::shared_ptr<Engine::Material> stone =
        std::make_shared<Engine::Material>(Engine::Color(0.6f, 0.6f, 0.5f, 1.0f));

    SightLineScene() {
        Engine::GameObject& rigObject = hero.scene().CreateGameObject("CameraRig");
        rig = &rigObject.AddComponent<FollowCamera>();
        rig->offset = {0.0f, 4.0f, -9.0f};
        fade = &rigObject.AddComponent<SightLineFade>();
        rig->ManualStart(*hero.player->RootBone);
    }

    Engine::MeshRenderer& AddWall(const std::string& name, glm::vec3 offsetFromHero) {
        const glm::vec3 size(6.0f, 6.0f, 0.5f);
        Engine::GameObject& wall =
            hero.AddWall(name, hero.root->transform().position() + offsetFromHero, size);
        wall.AddComponent<Engine::MeshFilter>().SetSharedMesh(
            std::make_shared<Engine::Mesh>(Engine::CreateBox(size)));
        auto& renderer = wall.AddComponent<Engine::MeshRenderer>();
        renderer.SetSharedMaterial(stone);
        return renderer;
    }

    // Frames of 1/64 s with the rig following the hero first, as the scene driver does.
    void Play(float seconds) {
        // The cast drops the fraction of a frame: 0.1 s gives 6.4, so 6 frames or about 0.094 s,
        // and 0.15 s gives 9 frames.
        for (int frame = 0; frame < static_cast<int>(seconds * 64.0f); ++frame) {
            rig->ManualUpdate(1.0f / 64.0f);
            hero.Step();
        }
    }
};

} // namespace

TEST(SightLineFade, SceneryInTheWayFadesOverAFifthOfASecondAndComesBackWhenClear) {
    SightLineScene s;
    // Half of the camera offset (0, 4, -9) is (0, 2, -4.5), so this wall stands in the middle of
    // the sight line. The other wall is 6 wide and 20 to the side, so it spans x 17 to 23 and
    // stays clear of it.
    Engine::MeshRenderer& inTheWay = s.AddWall("InTheWay", {0.0f, 2.0f, -4.5f});
    Engine::MeshRenderer& aside = s.AddWall("Aside", {20.0f, 2.0f, -4.5f});

    s.Play(0.1f);
    const float halfWay = inTheWay.drawnMaterial().color().a;
    EXPECT_TRUE(inTheWay.drawnMaterial().transparent());
    EXPECT_GT(halfWay, s.fade->seeThroughOpacity + 0.1f) << "a fade, not a cut";
    EXPECT_LT(halfWay, 0.9f);

    // 6 + 9 = 15 frames are about 0.234 s, longer than the fade, so the opacity must now rest
    // exactly on its target.
    s.Play(0.15f);
    EXPECT_FLOAT_EQ(inTheWay.drawnMaterial().color().a, s.fade->seeThroughOpacity);
    EXPECT_FALSE(aside.hasMaterialInstance()) << "scenery off the line stays as it is";
    EXPECT_FALSE(s.stone->transparent()) << "the shared material is untouched";
    EXPECT_EQ(s.fade->FadedRenderers(), std::vector<Engine::MeshRenderer*>{&inTheWay});

    // The wall moves out of the line: back to opaque, again over about 0.2 s, on its shared material.
    inTheWay.transform().SetPosition(inTheWay.transform().position() + glm::vec3(-20.0f, 0.0f, 0.0f));
    s.Play(0.1f);
    EXPECT_GT(inTheWay.drawnMaterial().color().a, s.fade->seeThroughOpacity + 0.1f);
    EXPECT_LT(inTheWay.drawnMaterial().color().a, 0.9f);
    s.Play(0.15f);
    EXPECT_FALSE(inTheWay.hasMaterialInstance());
    EXPECT_FALSE(inTheWay.drawnMaterial().transparent());
    EXPECT_TRUE(s.fade->FadedRenderers().empty());
}

TEST(SightLineFade, SurfacesSeeThroughByDesignAreLeftAsTheyAre) {
    SightLineScene s;
    Engine::MeshRenderer& water = s.AddWall("Water", {0.0f, 2.0f, -4.5f});
    auto glass = std::make_shared<Engine::Material>(Engine::Color(0.2f, 0.5f, 0.8f, 0.7f));
    glass->SetTransparent(true);
    water.SetSharedMaterial(glass);
    // The wall came with the opaque stone and a solid collider; here it gets a transparent
    // material of opacity 0.7 and a trigger collider before the first frame.
    water.gameObject().GetComponent<Engine::BoxCollider>()->SetIsTrigger(true);
    s.Play(0.3f);
    EXPECT_FALSE(water.hasMaterialInstance());
    EXPECT_FLOAT_EQ(water.drawnMaterial().color().a, 0.7f);
    EXPECT_TRUE(s.fade->FadedRenderers().empty());
}

TEST(SightLineFade, TurningItOffGivesTheSceneryBackAtOnce) {
    SightLineScene s;
    Engine::MeshRenderer& inTheWay = s.AddWall("InTheWay", {0.0f, 2.0f, -4.5f});
    s.Play(0.3f);
    ASSERT_TRUE(inTheWay.hasMaterialInstance());
    s.fade->SetEnabled(false);
    // No frame runs after the switch, so the material has to be given back inside SetEnabled
    // itself and not by a later update.
    EXPECT_FALSE(inTheWay.hasMaterialInstance());
    EXPECT_FALSE(inTheWay.drawnMaterial().transparent());
}
