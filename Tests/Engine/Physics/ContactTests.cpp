/*
 * Checks which physics callbacks an object hears while bodies meet triggers, solid colliders and
 * layers, by stepping a real world and comparing the lines a ContactLog has gathered. A test
 * places colliders and bodies, attaches the log, advances the world in fixed steps, then reads the
 * log either by emptying it as it goes or as a whole at the end. Some tests change the world from
 * inside a callback, where a destroy waits for a scene frame, and one counts Bullet's own overlap
 * pairs as objects leave.
 */
#include "Engine/Physics/Layers.h"
#include "PhysicsFixture.h"

#include <btBulletDynamicsCommon.h>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

using namespace Engine;

TEST_F(PhysicsTest, TriggerReportsEnterOnceStayEveryStepAndExitOnce) {
    auto& zone = StaticBox("Zone", {0, 0, 0}, {2, 2, 2});
    zone.SetIsTrigger(true);
    auto& zoneLog = zone.gameObject().AddComponent<ContactLog>();
    Rigidbody& ball = Ball("Ball", {-3, 0, 0});
    auto& ballLog = ball.gameObject().AddComponent<ContactLog>();
    ball.SetVelocity({5, 0, 0}); // 0.1 per step: through the zone in about 30 steps

    std::vector<std::string> perStep;
    for (int step = 0; step < 80; ++step) {
        Step();
        const auto lines = zoneLog.Take();
        ASSERT_LE(lines.size(), 1u) << "one line per step at most";
        perStep.push_back(lines.empty() ? "-" : lines.front());
    }
    const auto first = std::find(perStep.begin(), perStep.end(), "enter Ball");
    ASSERT_NE(first, perStep.end());
    const auto exit = std::find(first, perStep.end(), "exit Ball");
    ASSERT_NE(exit, perStep.end());
    EXPECT_TRUE(std::all_of(first + 1, exit, [](const std::string& line) { return line == "stay Ball"; }))
        << "a stay in every step between enter and exit";
    // The ball touches the zone while its centre goes from x = -1.5 to 1.5, which is 3 units at
    // 0.1 per step, or about 30 steps; 25 leaves room for rounding and margins.
    EXPECT_GT(exit - first, 25);
    EXPECT_TRUE(std::all_of(perStep.begin(), first, [](const std::string& line) { return line == "-"; }));
    EXPECT_TRUE(std::all_of(exit + 1, perStep.end(), [](const std::string& line) { return line == "-"; }));
    // The other side hears the same story about the zone.
    EXPECT_EQ(ballLog.lines.front(), "enter Zone");
    EXPECT_EQ(ballLog.lines.back(), "exit Zone");
    EXPECT_EQ(ball.velocity(), glm::vec3(5, 0, 0)) << "a trigger does not stop what passes";
}

TEST_F(PhysicsTest, ReceiversAddedOrDestroyedWhileTouchingAreHeardFromTheNextStep) {
    auto& zone = StaticBox("Zone", {0, 0, 0}, {4, 4, 4});
    zone.SetIsTrigger(true);
    Ball("Ball", {0, 0, 0});
    auto& first = zone.gameObject().AddComponent<ContactLog>();
    Step(2);
    EXPECT_EQ(first.Take(), (std::vector<std::string>{"enter Ball", "stay Ball"}));
    auto& second = zone.gameObject().AddComponent<ContactLog>();
    // The pair already exists when the second log arrives, so that log gets a stay and no enter of
    // its own: the enter belongs to the pair, not to the receiver.
    Step();
    EXPECT_EQ(first.Take(), std::vector<std::string>{"stay Ball"});
    EXPECT_EQ(second.Take(), std::vector<std::string>{"stay Ball"});
    scene.Destroy(first);
    scene.Frame(0.001); // the destroy takes effect; no physics step
    Step();
    EXPECT_EQ(second.Take(), std::vector<std::string>{"stay Ball"});
}

TEST_F(PhysicsTest, KinematicTriggerMovedEachStepMeetsStaticCollidersAndDisablingEndsThePair) {
    // A proximity zone riding on a kinematic body, moved with MovePosition every step.
    GameObject& zoneObject = Place("Zone", {-5, 0, 0});
    auto& zone = zoneObject.AddComponent<SphereCollider>();
    zone.SetIsTrigger(true);
    auto& mover = zoneObject.AddComponent<Rigidbody>();
    mover.SetIsKinematic(true);
    auto& zoneLog = zoneObject.AddComponent<ContactLog>();
    auto& pillar = StaticBox("Pillar", {0, 0, 0}, {1, 4, 1});

    std::vector<std::string> lines;
    // The zone has 4 units to go, from x = -5 to -1, where its radius of 0.5 meets the pillar's
    // face at -0.5. At 0.25 per step the first line comes after about 16 steps; 40 is only a bound
    // against an endless wait.
    for (int step = 0; step < 40 && lines.empty(); ++step) {
        mover.MovePosition(mover.position() + glm::vec3(0.25f, 0, 0));
        Step();
        lines = zoneLog.Take();
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"enter Pillar"}));
    Step();
    EXPECT_EQ(zoneLog.Take(), (std::vector<std::string>{"stay Pillar"}));

    // A disabled collider still gives its partner one exit, at the next step, and after that the
    // pair is silent.
    pillar.SetEnabled(false);
    Step();
    EXPECT_EQ(zoneLog.Take(), (std::vector<std::string>{"exit Pillar"}));
    Step();
    EXPECT_TRUE(zoneLog.Take().empty());
}

TEST_F(PhysicsTest, CollisionEnterCarriesRelativeSpeedFromBeforeTheStep) {
    // A crash counts from a relative speed of 10: 9.9 must be told apart from 10.
    struct Case {
        float speed;
        bool crash;
    };
    for (const Case& c : {Case{9.9f, false}, Case{10.0f, true}}) {
        SCOPED_TRACE(c.speed);
        Scene local;
        PhysicsWorld& physics = local.AddService(std::make_unique<PhysicsWorld>(local));
        GameObject& ground = local.CreateGameObject("Ground");
        ground.AddComponent<BoxCollider>().SetSize({20, 1, 20});
        auto& groundLog = ground.AddComponent<ContactLog>();
        GameObject& ballObject = local.CreateGameObject("Ball");
        ballObject.transform().SetPosition({0, 3, 0});
        ballObject.AddComponent<SphereCollider>();
        auto& ball = ballObject.AddComponent<Rigidbody>();
        // Without gravity the ball arrives at exactly the speed set below; falling would add to it
        // and blur the limit of 10.
        ball.SetUseGravity(false);
        ball.SetVelocity({0, -c.speed, 0});
        auto& ballLog = ballObject.AddComponent<ContactLog>();

        // The ball's underside starts 2 units above the ground's top at y = 0.5, so at about 0.2
        // per step it lands near step 10, and the rest of the 30 steps would show a repeated
        // report.
        for (int step = 0; step < 30; ++step) {
            physics.Simulate(kStep);
        }
        ASSERT_EQ(ballLog.collisions.size(), 1u);
        const Collision& hit = ballLog.collisions.front();
        EXPECT_EQ(hit.collider, ground.GetComponent<BoxCollider>());
        EXPECT_EQ(hit.rigidbody, nullptr);
        EXPECT_NEAR(glm::length(hit.relativeVelocity), c.speed, 1e-4f);
        // No tolerance here: a speed of 10 that came back as 9.99995 would pass the check above
        // but miss the crash limit.
        EXPECT_EQ(glm::length(hit.relativeVelocity) >= 10.0f, c.crash);
        ASSERT_GE(hit.contactCount(), 1);
        EXPECT_NEAR(hit.GetContact(0).normal.y, 1.0f, 1e-4f) << "the normal points at the receiver";
        EXPECT_NEAR(hit.GetContact(0).point.y, 0.5f, 1e-3f) << "on the ground's surface";
        EXPECT_LT(hit.GetContact(0).separation, 0.0f);
        EXPECT_GT(hit.impulse.y, 0.0f);

        // The ground's report mirrors the ball's: the normal flips to point down at the ground,
        // and the relative velocity is that of the ball as the ground sees it, so its y is -speed.
        ASSERT_EQ(groundLog.collisions.size(), 1u);
        EXPECT_EQ(groundLog.collisions.front().rigidbody, &ball);
        EXPECT_NEAR(groundLog.collisions.front().GetContact(0).normal.y, -1.0f, 1e-4f);
        EXPECT_NEAR(groundLog.collisions.front().relativeVelocity.y, -c.speed, 1e-4f);
    }
}

TEST_F(PhysicsTest, RestingPileReportsEachContactOnce) {
    StaticBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
    std::vector<ContactLog*> logs;
    for (int i = 0; i < 3; ++i) {
        // The boxes start at heights 0.6, 1.65 and 2.7, leaving gaps of 0.1 to the ground and 0.05
        // between boxes, so each contact begins during the simulation. The sideways shift of 0.1
        // per box is small enough for the pile to stand.
        GameObject& box = Place("Box" + std::to_string(i),
                                {0.1f * static_cast<float>(i), 0.6f + 1.05f * static_cast<float>(i), 0});
        box.AddComponent<BoxCollider>();
        box.AddComponent<Rigidbody>();
        logs.push_back(&box.AddComponent<ContactLog>());
    }
    Step(300); // long enough to settle and fall asleep
    const auto sorted = [](std::vector<std::string> lines) {
        std::sort(lines.begin(), lines.end());
        return lines;
    };
    // The order in which neighbours touch does not matter, hence the sorting, but a second collide
    // or a part line from a box that bounced would make the lists differ.
    EXPECT_EQ(sorted(logs[0]->lines), (std::vector<std::string>{"collide Box1", "collide Ground"}));
    EXPECT_EQ(sorted(logs[1]->lines), (std::vector<std::string>{"collide Box0", "collide Box2"}));
    EXPECT_EQ(sorted(logs[2]->lines), (std::vector<std::string>{"collide Box1"}));
}

// Bullet keeps a pair for each moving thing and what it overlaps; whatever leaves the world, in a pair
// or in none, must take exactly its own pairs along, or a pair would outlive the object it names.
TEST_F(PhysicsTest, LeavingObjectsTakeTheirOwnPairsAlong) {
    const auto pairs = [this] { return world.bulletWorld().getPairCache()->getNumOverlappingPairs(); };
    BoxCollider& ground = StaticBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
    BoxCollider& far = StaticBox("Far", {100, 0, 0}, {1, 1, 1});
    // With a radius of 0.5 and its centre at 0.4, the ball reaches 0.1 into the ground, whose top
    // is y = 0, so the pair is there after one step.
    Rigidbody& left = Ball("Left", {-3, 0.4f, 0});
    Rigidbody& right = Ball("Right", {3, 0.4f, 0});
    Ball("Lone", {0, 50, 0});
    Step();
    ASSERT_EQ(pairs(), 2) << "each ball resting in the ground";

    far.gameObject().SetActive(false); // in no pair
    EXPECT_EQ(pairs(), 2);
    // No step follows before the count, so the pair has to go at the moment the object leaves the
    // world.
    left.gameObject().SetActive(false);
    EXPECT_EQ(pairs(), 1);
    left.gameObject().SetActive(true);
    Step();
    EXPECT_EQ(pairs(), 2) << "back in the world, paired anew";

    scene.DestroyImmediate(ground.gameObject());
    EXPECT_EQ(pairs(), 0);
    scene.DestroyImmediate(right.gameObject());
    Step();
    EXPECT_EQ(pairs(), 0);
}

TEST_F(PhysicsTest, ChildCollidersBelongToTheBodyAndReportToItsObject) {
    StaticBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
    GameObject& root = Place("Hero", {0, 3, 0});
    auto& body = root.AddComponent<Rigidbody>();
    auto& log = root.AddComponent<ContactLog>();
    GameObject& foot = scene.CreateGameObject("Foot", &root.transform());
    foot.transform().SetLocalPosition({0, -1, 0});
    auto& footBox = foot.AddComponent<BoxCollider>();

    // In these 2 simulated seconds the foot's box falls from y = 2 and comes to rest with its
    // centre at 0.5, half its height; the root, one unit above, ends at 1.5.
    Step(100);
    EXPECT_EQ(footBox.attachedRigidbody(), &body);
    EXPECT_NEAR(foot.transform().position().y, 0.5f, 0.05f) << "the body rests on its child's box";
    EXPECT_NEAR(root.transform().position().y, 1.5f, 0.05f);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"collide Ground"}));
}

TEST_F(PhysicsTest, IgnoredLayerPairsPassThroughEachOther) {
    StaticBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
    Rigidbody& ball = Ball("Ball", {0, 2, 0}, true);
    ball.gameObject().SetLayer(Layers::Player);
    world.IgnoreLayerCollision(Layers::Player, Layers::Default);
    // One second of falling carries the ball about 5 units down from y = 2, well past the ground's
    // top at 0.
    Step(50);
    EXPECT_LT(ball.position().y, -1.0f);

    world.IgnoreLayerCollision(Layers::Player, Layers::Default, false);
    ball.SetPosition({0, 2, 0});
    ball.SetVelocity({0, 0, 0});
    Step(100);
    EXPECT_NEAR(ball.position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsTest, CallbacksMayDestroyObjectsAndDestroyedCollidersAreNeverHandedOut) {
    // Runs through frames so that destroys take effect; a driver steps physics in FixedUpdate.
    struct Driver : Behaviour {
        void FixedUpdate() override { PhysicsWorld::Of(scene()).Simulate(scene().time().fixedDeltaTime()); }
    };
    struct Eater : Behaviour, PhysicsEvents {
        int entered = 0;
        int exited = 0;
        void OnTriggerEnter(Collider& other) override {
            ++entered;
            scene().Destroy(other.gameObject());
        }
        void OnTriggerExit(Collider&) override { ++exited; }
    };
    scene.CreateGameObject("Driver").AddComponent<Driver>();
    auto& mouth = StaticBox("Mouth", {0, 0, 0}, {2, 2, 2});
    mouth.SetIsTrigger(true);
    auto& eater = mouth.gameObject().AddComponent<Eater>();
    Rigidbody& food = Ball("Food", {0, 0, 0});
    const Ref<GameObject> foodObject(food.gameObject());

    for (int frame = 0; frame < 10; ++frame) {
        scene.Frame(0.02);
    }
    EXPECT_EQ(eater.entered, 1);
    // The food vanished while inside the trigger, and an exit would have to hand out its destroyed
    // collider, so none may be sent.
    EXPECT_EQ(eater.exited, 0);
    EXPECT_FALSE(foodObject);
}

TEST_F(PhysicsTest, CallbacksMayTurnKinematicTriggerPiecesIntoSolidBodiesAndPushThem) {
    // A statue: kinematic trigger pieces that shatter when something enters the main trigger.
    struct Statue : Behaviour, PhysicsEvents {
        std::vector<Rigidbody*> pieces;
        void OnTriggerEnter(Collider& other) override {
            // The pieces stand inside the main trigger themselves, so without the name check they
            // could set off the statue.
            if (other.gameObject().name() != "Hero") {
                return;
            }
            for (Rigidbody* piece : pieces) {
                piece->gameObject().GetComponent<Collider>()->SetIsTrigger(false);
                // A kinematic body is not moved by forces, so the piece has to become dynamic
                // before it is pushed.
                piece->SetIsKinematic(false);
                // An impulse of 500 on a mass of 100 gives 5 units per second along z, the speed
                // checked after the step.
                piece->AddForce({0, 0, 500}, ForceMode::Impulse);
            }
            gameObject().GetComponent<Collider>()->SetEnabled(false);
        }
    };
    StaticBox("Ground", {0, -0.5f, 0}, {50, 1, 50});
    auto& main = StaticBox("Statue", {0, 1.5f, 0}, {3, 3, 3});
    main.SetIsTrigger(true);
    auto& statue = main.gameObject().AddComponent<Statue>();
    for (int i = 0; i < 3; ++i) {
        GameObject& piece = Place("Piece", {0, 0.5f + static_cast<float>(i), 0});
        piece.AddComponent<BoxCollider>().SetIsTrigger(true);
        auto& body = piece.AddComponent<Rigidbody>();
        body.SetIsKinematic(true);
        body.SetMass(100.0f);
        statue.pieces.push_back(&body);
    }
    Step(5);
    for (const Rigidbody* piece : statue.pieces) {
        EXPECT_NEAR(piece->position().z, 0.0f, 1e-6f) << "kinematic pieces stand still";
    }

    // The hero moves 0.4 per step and reaches the trigger's face at z = -1.5 with its centre at
    // -2, after about 8 of the 30 steps.
    Rigidbody& hero = Ball("Hero", {0, 1.5f, -5});
    hero.SetVelocity({0, 0, 20});
    for (int step = 0; step < 30 && main.enabled(); ++step) {
        Step();
    }
    EXPECT_FALSE(main.enabled());
    for (const Rigidbody* piece : statue.pieces) {
        EXPECT_FALSE(piece->isKinematic());
        EXPECT_NEAR(piece->velocity().z, 5.0f, 1e-4f) << "the impulse took at once";
    }
    Step(200);
    for (const Rigidbody* piece : statue.pieces) {
        EXPECT_GT(piece->position().y, 0.3f) << "solid now: the pieces land on the ground";
    }
}

TEST_F(PhysicsTest, KinematicMoveRotationTurnsByTheGivenStep) {
    GameObject& blades = Place("Blades", {0, 5, 0});
    blades.AddComponent<BoxCollider>().SetSize({8, 0.5f, 0.5f});
    auto& body = blades.AddComponent<Rigidbody>();
    body.SetIsKinematic(true);
    // 50 turns of 1.8 degrees make 90. The minus sign shows only in the angular velocity, as
    // glm::angle gives the size of the turn.
    const glm::quat turn = glm::angleAxis(glm::radians(-1.8f), glm::vec3(0, 0, 1));
    for (int step = 0; step < 50; ++step) {
        body.MoveRotation(body.rotation() * turn);
        Step();
    }
    const float angle = glm::degrees(glm::angle(blades.transform().rotation()));
    EXPECT_NEAR(angle, 90.0f, 1e-2f);
    // -1.8 degrees is about -0.0314 radians, and over a step of 0.02 seconds that makes about
    // -1.571 radians per second.
    EXPECT_NEAR(body.angularVelocity().z, glm::radians(-1.8f) / kStep, 1e-3f);
}
