/*
 * Builds a complete hero rig with level, camera, input, hooks, sounds and trails in code, and
 * drives it frame by frame for the tests. The constructor creates the objects, fills the player's
 * fields and the level settings, and calls the level's ManualStart last, when everything it refers
 * to exists. From then on HeroDriver passes pointer input to the level on each frame and fixed
 * step, and advances the physics. Callbacks write sounds, haptics and log messages into the
 * scene's lists. These callbacks capture the scene object, so it must not move.
 */
#include "Tests/Game/Hero/HeroTestScene.h"

#include "Engine/Assets/Resources.h"
#include "Engine/Assets/Template.h"
#include "Engine/Audio/AudioClip.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/Layers.h"
#include "Engine/Physics/PhysicsWorld.h"
#include "Engine/Physics/SphereCollider.h"
#include "Engine/Render/Components/MeshRenderer.h"
#include "Engine/Render/Components/ParticleSystem.h"
#include "Engine/Render/Components/Rope.h"
#include "Engine/Render/Components/RopeMesh.h"
#include "Game/RegisterGameComponents.h"

#include <algorithm>
#include <filesystem>

namespace HeroTest {

namespace {
std::filesystem::path FixtureRoot() {
    return std::filesystem::path(TARNWICK_SOURCE_DIR) / "Tests/Game/Hero/Fixtures";
}

// A separate function because the runtime is built in the constructor's initialiser list, before
// its body could fill in the options.
Engine::TestRuntimeOptions RuntimeOptions(const HeroOptions& options) {
    Engine::TestRuntimeOptions runtime;
    runtime.deltaTime = options.deltaTime;
    runtime.device = "480x800@160";
    runtime.contentDirectory = FixtureRoot();
    return runtime;
}

// The position is relative to the parent, so hands and hook parts keep their places in the rig
// wherever it stands.
Engine::GameObject& Child(Engine::Scene& scene, const std::string& name, Engine::Transform& parent,
                          glm::vec3 localPosition) {
    Engine::GameObject& object = scene.CreateGameObject(name, &parent);
    object.transform().SetLocalPosition(localPosition);
    return object;
}

// Gives a part the hero's tag and layer, a body without gravity and a sphere collider. With
// gravity off, a body left alone does not fall, which keeps the speeds set by tests predictable.
Engine::Rigidbody& AddBody(Engine::GameObject& object, float mass, float radius) {
    object.SetTag("Player");
    object.SetLayer(Engine::Layers::Player);
    auto& body = object.AddComponent<Engine::Rigidbody>();
    body.SetMass(mass);
    body.SetUseGravity(false);
    object.AddComponent<Engine::SphereCollider>().SetRadius(radius);
    return body;
}
} // namespace

void HeroDriver::Update() {
    // AddComponent returns before the fields are set, so a driver that is not wired up yet has to
    // do nothing. The same check in FixedUpdate also holds back the physics.
    if (!level || !input) {
        return;
    }
    auto& pointer = input->MainPointer();
    level->ManualUpdate(scene().time().deltaTime(), pointer.Down(), pointer.ScreenPosition(),
                        pointer.NormalizedScreenPosition());
}

void HeroDriver::FixedUpdate() {
    if (!level || !input) {
        return;
    }
    auto& pointer = input->MainPointer();
    const float dt = scene().time().fixedDeltaTime();
    // The level goes first so that the speeds and forces it sets take effect in the simulation
    // step right after it. The other way round, they would lag by one step.
    level->ManualFixedUpdate(dt, pointer.Down(), pointer.NormalizedScreenPosition());
    Engine::PhysicsWorld::Of(scene()).Simulate(dt);
}

HeroScene::HeroScene(HeroOptions options) : runtime(RuntimeOptions(options)) {
    Engine::Scene& s = scene();
    // Set before the level starts, so no fixed step runs at another rate.
    s.time().SetFixedDeltaTime(options.fixedDeltaTime);
    Engine::Resources& resources = Engine::Resources::Of(s);
    // Has to come before the templates are loaded, since a template may contain the game's own
    // components.
    Tarnwick::RegisterGameComponents(resources);
    s.log().AddListener(
        [this](const std::string& message, const std::string&, Engine::LogType) { log.push_back(message); });

    Engine::GameObject& cameraObject = s.CreateGameObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.transform().SetPosition({0.0f, 3.0f, -10.0f});
    camera = &cameraObject.AddComponent<Engine::Camera>();

    auto& input = s.CreateGameObject("Input").AddComponent<Velkor::HyperCasual::FullScreenInputHandler>();
    // Input positions are tied to this camera, so it is created first.
    input.attachedCamera = camera;

    settings.controlScheme = options.controlScheme;
    settings.effect = options.effect;
    settings.horizontalMove = options.horizontalMove;
    settings.nearMiss = options.nearMiss;
    settings.speedEffect = options.speedEffect;
    settings.hookPointPrefab = resources.Load<Engine::Template>("HookPoint");
    speedEffect = &s.CreateGameObject("SpeedEffect").AddComponent<Engine::ParticleSystem>();
    settings.speedLines = speedEffect;
    // The two pulses are told apart by these words, which tests compare in order: "weak" for a
    // caught hook, "strong" for a crash.
    settings.onHookCaught = [this] { haptics.emplace_back("weak"); };
    settings.onCrash = [this] { haptics.emplace_back("strong"); };

    Engine::GameObject& levelObject = s.CreateGameObject("Level");
    level = &levelObject.AddComponent<Tarnwick::Level>();
    s.CreateGameObject("HookPoints", &levelObject.transform());

    Engine::GameObject& hero = s.CreateGameObject("Hero", &levelObject.transform());
    player = &hero.AddComponent<Tarnwick::Player>();
    Engine::GameObject& rootObject = s.CreateGameObject("Root", &hero.transform());
    // The root weighs 4 and each hand 1. The hands are children of the root but have bodies of
    // their own, so a test can set their speeds separately.
    root = &AddBody(rootObject, 4.0f, 0.4f);
    Engine::GameObject& leftHand = Child(s, "Hand_L", rootObject.transform(), {-0.6f, 0.5f, 0.0f});
    handLeft = &AddBody(leftHand, 1.0f, 0.15f);
    Engine::GameObject& rightHand = Child(s, "Hand_R", rootObject.transform(), {0.6f, 0.5f, 0.0f});
    handRight = &AddBody(rightHand, 1.0f, 0.15f);

    player->hookSpeed = options.hookSpeed;
    player->isLeftHook = options.isLeftHook;
    player->RootBone = rootObject.transform();
    // The hands already have their bodies here, which BuildHook looks up for the pull.
    BuildHook(player->Left, leftHand.transform(), "L");
    BuildHook(player->Right, rightHand.transform(), "R");
    player->HookThrowClip = MakeClip("HookThrow");
    player->HookClutchClip = MakeClip("HookClutch");
    player->HookRetractClip = MakeClip("HookRetract");
    player->JetPropelClip = MakeClip("JetPropel");
    // The clip names are what tests see in the sounds list, so renaming one breaks the comparisons
    // there. The near-miss clips are listed from the slowest pass to the fastest.
    player->CrashClips = {MakeClip("Crash1"), MakeClip("Crash2"), MakeClip("Crash3")};
    player->NearMissClips = {MakeClip("NearMiss0"), MakeClip("NearMiss1"), MakeClip("NearMiss2")};
    player->CrashAudioSource = &hero.AddComponent<Engine::AudioSource>();
    player->NearMissAudioSource = &hero.AddComponent<Engine::AudioSource>();
    player->NearMissTransform = s.CreateGameObject("NearMisses", &levelObject.transform()).transform();
    // Left before right, so index 0 is the left hand and index 1 the right in the scene's lists as
    // well as the player's.
    for (Engine::Transform* hand : {&leftHand.transform(), &rightHand.transform()}) {
        auto& simple = Child(s, "TrailSimple", *hand, {}).AddComponent<Engine::TrailRenderer>();
        auto& bold = Child(s, "TrailBold", *hand, {}).AddComponent<Engine::TrailRenderer>();
        trailsSimple.push_back(&simple);
        trailsBold.push_back(&bold);
        player->TrailsSimple.emplace_back(simple.transform());
        player->TrailsBold.emplace_back(bold.transform());
    }
    // Different colours for the two hands, so a mix-up of left and right shows.
    trailsBold[0]->sharedMaterial().SetColor({1.0f, 0.5f, 0.25f, 1.0f});
    trailsBold[1]->sharedMaterial().SetColor({0.0f, 1.0f, 0.0f, 1.0f});
    player->OnSoundPlayed = [this](const Engine::AudioClip& clip) { sounds.push_back(clip.name()); };

    auto& driver = s.CreateGameObject("Driver").AddComponent<HeroDriver>();
    driver.level = level;
    driver.input = &input;
    // Must stay last: the level gets its settings here, and the player's fields, the hooks and the
    // driver are all in place by now.
    level->ManualStart(settings);
}

// Builds one hand's hook from four child objects. Start and end share one spot 0.2 in front of the
// hand, so the rope has no length at first; the jet sits 0.2 behind.
void HeroScene::BuildHook(Tarnwick::Player::GrapplingHook& hook, Engine::Transform& hand,
                          const std::string& side) {
    Engine::Scene& s = scene();
    Engine::GameObject& start = Child(s, "HookStart_" + side, hand, {0.0f, 0.0f, 0.2f});
    Engine::GameObject& end = Child(s, "HookEnd_" + side, hand, {0.0f, 0.0f, 0.2f});
    Engine::GameObject& rope = Child(s, "Rope_" + side, hand, {0.0f, 0.0f, 0.0f});
    Engine::GameObject& jet = Child(s, "Jet_" + side, hand, {0.0f, 0.0f, -0.2f});
    hook.Rope = &rope.AddComponent<Engine::Rope>();
    hook.Rope->SetStartPoint(&start.transform());
    hook.Rope->SetEndPoint(&end.transform());
    hook.RopeMesh = &rope.AddComponent<Engine::RopeMesh>();
    hook.Renderer = &end.AddComponent<Engine::MeshRenderer>();
    // Needs AddBody to have run on the hand before, as this only looks the body up.
    hook.PullRb = hand.gameObject().GetComponent<Engine::Rigidbody>();
    hook.HookStart = start.transform();
    hook.HookEnd = end.transform();
    hook.AudioSource = &hand.gameObject().AddComponent<Engine::AudioSource>();
    // A second source beside the one above, so a looping sound can go on while single sounds play.
    // Only this one is set to loop.
    hook.LoopAudioSource = &hand.gameObject().AddComponent<Engine::AudioSource>();
    hook.LoopAudioSource->SetLoop(true);
    hook.PropelEffect = jet;
}

Tarnwick::Player::Clip HeroScene::MakeClip(const std::string& name) {
    // A tenth of a second of silence: long enough to be "playing" for a few frames.
    return Engine::AudioClip::FromSamples(name, std::vector<std::int16_t>(2205, 0), 1, 22050);
}

// Counts exact name matches over the whole life of the scene; the list is not cleared between
// steps.
int HeroScene::Played(const std::string& name) const {
    return static_cast<int>(std::count(sounds.begin(), sounds.end(), name));
}

// The wall hangs under the level and gets a collider but no body, so it stays put when struck. The
// size goes to the collider and not to the scale: size 1 in z at z 30 spans 29.5 to 30.5.
Engine::GameObject& HeroScene::AddWall(const std::string& name, glm::vec3 position, glm::vec3 size,
                                       const std::string& layer) {
    Engine::GameObject& wall = scene().CreateGameObject(name, &level->transform());
    wall.SetLayer(Engine::Layers::NameToLayer(layer));
    wall.transform().SetPosition(position);
    wall.AddComponent<Engine::BoxCollider>().SetSize(size);
    return wall;
}

} // namespace HeroTest
