/*
 * Flies two hero bodies and an untagged rock side by side into a water trigger and checks splashes
 * and drag on the way in, while inside and after leaving.
 */
#include "Game/LevelObjects/WaterPlane.h"
#include "Tests/Game/LevelObjects/PropsTestScene.h"

#include <gtest/gtest.h>

using namespace Tarnwick;
using PropsTest::PropsScene;

TEST(WaterPlane, EveryHeroBodyGetsASplashAndDragInsideAndNoneAfter) {
    PropsScene props;
    Engine::GameObject& water = props.scene().CreateGameObject("Water");
    water.transform().SetPosition({0.0f, 0.0f, 20.0f});
    props.TriggerBox(water, {10.0f, 2.0f, 10.0f});
    auto& plane = water.AddComponent<WaterPlane>();
    plane.Splash = props.Load("Burst");
    // The water spans z 15 to 25. A ball's front starts at 10.5 and covers 0.4 per step, so it
    // enters after about 12 of the first 15 steps.
    Engine::Rigidbody& body = props.Ball("Body", {0.0f, 0.0f, 10.0f}, {0.0f, 0.0f, 20.0f});
    Engine::Rigidbody& hand = props.Ball("Hand", {2.0f, 0.0f, 10.0f}, {0.0f, 0.0f, 20.0f});
    Engine::Rigidbody& rock = props.Ball("Rock", {-2.0f, 0.0f, 10.0f}, {0.0f, 0.0f, 20.0f}, "Untagged");
    // A starting drag other than 0 is needed to tell a reset to 0 from a return to the earlier
    // value.
    body.SetDrag(0.5f);
    props.Step(15); // both hero bodies are in the water
    EXPECT_FLOAT_EQ(body.drag(), 10.0f);
    EXPECT_FLOAT_EQ(hand.drag(), 10.0f);
    EXPECT_FLOAT_EQ(rock.drag(), 0.0f);
    EXPECT_EQ(water.transform().childCount(), 2u) << "one splash per entering hero collider";
    props.Step(10); // still inside: nothing more
    EXPECT_EQ(water.transform().childCount(), 2u);

    for (Engine::Rigidbody* b : {&body, &hand}) {
        // Moving 20 further along z puts both bodies beyond the far edge at 25.
        b->transform().SetPosition(b->position() + glm::vec3(0.0f, 0.0f, 20.0f));
    }
    props.Step(2);
    EXPECT_FLOAT_EQ(body.drag(), 0.0f) << "0 out of the water, not the drag it had before";
    EXPECT_FLOAT_EQ(hand.drag(), 0.0f);
}
