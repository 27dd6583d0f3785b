/*
 * Sends a ray from a camera through a pointer position, first by calling the raycaster directly
 * and then through the event system, and checks which colliders are hit and which object gets the
 * press. Injected pointer events are handled by the scene frame that follows them.
 */
#include "Engine/Input/EventHandlers.h"
#include "Engine/Input/EventSystem.h"
#include "Engine/Input/PhysicsRaycaster.h"
#include "Engine/Physics/Layers.h"
#include "Engine/Render/Components/Camera.h"
#include "Engine/Render/RenderWorld.h"
#include "PhysicsFixture.h"

using namespace Engine;

TEST_F(PhysicsTest, PointerPressesReachCollidersUnderThePointer) {
    struct Target : Behaviour, IPointerDownHandler {
        int presses = 0;
        void OnPointerDown(const PointerEventData&) override { ++presses; }
    };
    RenderWorld::Of(scene).SetOutputSize({100, 200});
    EventSystem& events = EventSystem::Install(scene);
    GameObject& eye = Place("Camera", {0, 0, -10});
    eye.AddComponent<Camera>().SetIsMain(true);
    auto& caster = eye.AddComponent<PhysicsRaycaster>();
    auto& target = StaticBox("Target", {0, 0, 0}, {2, 2, 2}).gameObject().AddComponent<Target>();
    StaticBox("Hero", {0, 0, -5}, {1, 1, 1}, Layers::Player);

    std::vector<RaycastResult> hits;
    caster.Raycast(PointerEventData{.position = {50, 100}}, hits);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject->name(), "Hero");
    EXPECT_EQ(hits[1].gameObject->name(), "Target");
    // The target's near face at z = -1 is 9 units from the camera at z = -10, and 0.3 less from
    // the near plane, so 8.7.
    EXPECT_NEAR(hits[1].distance, 10.0f - 1.0f - 0.3f, 1e-3f) << "measured from the near plane";
    EXPECT_EQ(hits[1].module, &caster);

    // Without this mask the hero, which stands in front, would be the first hit for the press.
    caster.SetEventMask(~Layers::GetMask("Player"));
    events.InjectPointerDown(0, {50, 100});
    scene.Frame(1.0 / 60.0);
    events.InjectPointerUp(0, {50, 100});
    events.InjectPointerDown(1, {2, 2}); // a corner, where the ray misses everything
    scene.Frame(1.0 / 60.0);
    EXPECT_EQ(target.presses, 1);
}
