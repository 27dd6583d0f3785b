/*
 * Checks how a scene creates, activates and destroys objects, and what refs and lookups report at
 * each stage. The tests build small hierarchies by hand, then compare refs, lookups and the
 * callback lines that Recorder components write into a journal. Destroy needs a following Frame
 * before its effect shows, while DestroyImmediate, SetActive and scene teardown do their work
 * before they return. After an object is gone the tests ask only its refs, since the plain C++
 * references to it no longer name a live object.
 */
#include "Recorder.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {
// A code-built template: a root with two children, the second one tagged and holding a
// reference to the first.
struct Linker : Behaviour {
    Ref<GameObject> target;
    bool sawTargetAtAwake = false;
    // Samples the ref at the moment Awake runs, so the flag stays false if Awake comes before the
    // template has filled in the target.
    void Awake() override { sawTargetAtAwake = static_cast<bool>(target); }
};

class ThreeObjectTemplate final : public ObjectTemplate {
public:
    GameObject& Build(Scene& scene, Transform* parent) const override {
        GameObject& root = scene.CreateGameObject("Root", parent);
        // A non-zero local position lets the test tell kept placement from overridden placement:
        // under a holder at (10, 0, 0) it gives world (11, 2, 3).
        root.transform().SetLocalPosition({1, 2, 3});
        GameObject& first = scene.CreateGameObject("First", &root.transform());
        GameObject& second = scene.CreateGameObject("Second", &root.transform());
        // One tagged object per build, so a tag search counts the instances made.
        second.SetTag("HookPoint");
        second.AddComponent<Linker>().target = &first; // set after the add: Awake must come later
        return root;
    }
};
} // namespace

TEST(Lifetime, DestroyTakesEffectAtTheEndOfTheFrameAndRefsReadNone) {
    std::vector<std::string> journal; // outlives the scene, whose teardown still reports
    Scene scene;
    GameObject& parent = scene.CreateGameObject("Parent");
    GameObject& child = scene.CreateGameObject("Child", &parent.transform());
    auto& recorder = child.AddComponent<Recorder>(journal, "child");
    // Both refs are taken while the objects live; they are what can still be asked about parent
    // and child after the frame.
    Ref<GameObject> parentRef(parent);
    Ref<Recorder> recorderRef(recorder);

    struct DestroyInUpdate : Behaviour {
        Ref<GameObject> victim;
        bool victimStillThereAfterCall = false;
        void Update() override {
            // Destroyer keeps updating in later frames, so the check avoids dereferencing a ref
            // that reads none.
            if (victim) {
                scene().Destroy(*victim);
                // Read again inside the same Update: the destroy is only requested at this point,
                // so the ref still finds its object.
                victimStillThereAfterCall = static_cast<bool>(victim);
            }
        }
    };
    auto& destroyer = scene.CreateGameObject("Destroyer").AddComponent<DestroyInUpdate>();
    destroyer.victim = parentRef;
    scene.Frame(0.01);
    EXPECT_TRUE(destroyer.victimStillThereAfterCall);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(recorderRef) << "children go with their parent";
    // The last two lines fix the order: a component is disabled first and destroyed second.
    EXPECT_EQ(journal.back(), "child.OnDestroy");
    EXPECT_EQ(journal[journal.size() - 2], "child.OnDisable");
    EXPECT_EQ(scene.Find("Parent"), nullptr);
    // Three objects were made; parent and child are gone, which leaves Destroyer.
    EXPECT_EQ(scene.objectCount(), 1u);
}

TEST(Lifetime, DestroyingAComponentKeepsItsObject) {
    std::vector<std::string> journal; // outlives the scene, whose teardown still reports
    Scene scene;
    GameObject& object = scene.CreateGameObject("O");
    Ref<Recorder> ref(object.AddComponent<Recorder>(journal, "r"));
    scene.Destroy(*ref);
    scene.Frame(0.01);
    EXPECT_FALSE(ref);
    EXPECT_EQ(object.GetComponent<Recorder>(), nullptr);
    // The list held the transform and the recorder, so it drops from two to one.
    EXPECT_EQ(object.components().size(), 1u) << "only the transform is left";
}

TEST(Lifetime, InstantiateKeepsLocalPlacementOrUsesAWorldPositionAndAwakesAfterTheTree) {
    Scene scene;
    ThreeObjectTemplate prefab;
    GameObject& holder = scene.CreateGameObject("Holder");
    holder.transform().SetPosition({10, 0, 0});

    // Given only a parent, Instantiate leaves the root's own local position as Build set it.
    GameObject& local = scene.Instantiate(prefab, &holder.transform());
    EXPECT_EQ(local.transform().parent(), &holder.transform());
    EXPECT_EQ(local.transform().localPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(local.transform().position(), glm::vec3(11, 2, 3));
    // Build assigns the target after AddComponent returns, so this holds only if Awake waits until
    // the tree is built.
    EXPECT_TRUE(local.GetComponentInChildren<Linker>()->sawTargetAtAwake);

    // This overload takes a world position, which replaces the template's (1, 2, 3) and is not
    // shifted by the holder's (10, 0, 0). The quaternion takes w first, so it is the identity
    // rotation.
    GameObject& placed =
        scene.Instantiate(prefab, glm::vec3(5, 5, 5), glm::quat(1, 0, 0, 0), &holder.transform());
    EXPECT_EQ(placed.transform().position(), glm::vec3(5, 5, 5));
    EXPECT_EQ(scene.FindGameObjectsWithTag("HookPoint").size(), 2u);
}

TEST(Lifetime, FindsSkipInactiveObjects) {
    Scene scene;
    GameObject& a = scene.CreateGameObject("A");
    a.SetTag("Player");
    GameObject& b = scene.CreateGameObject("B", &a.transform());
    // The child carries the same tag as its parent, so deactivating the parent must hide both
    // matches.
    b.SetTag("Player");
    struct Marker : Behaviour {};
    auto& marker = b.AddComponent<Marker>();

    EXPECT_EQ(scene.FindWithTag("Player"), &a);
    EXPECT_EQ(scene.FindGameObjectsWithTag("Player").size(), 2u);
    EXPECT_EQ(a.GetComponentInChildren<Marker>(), &marker);
    // The upward search begins at the object itself, so it returns b's own transform and not a's.
    EXPECT_EQ(b.GetComponentInParent<Transform>(), &b.transform());
    // Only a's flag changes; b drops out of the searches because an ancestor is inactive.
    a.SetActive(false);
    EXPECT_EQ(scene.FindWithTag("Player"), nullptr);
    EXPECT_EQ(scene.Find("B"), nullptr);
    EXPECT_EQ(a.GetComponentInChildren<Marker>(), nullptr);
    // Passing true includes inactive objects in the search.
    EXPECT_EQ(a.GetComponentInChildren<Marker>(true), &marker);
}

TEST(Lifetime, SceneTeardownCallsOnDestroy) {
    std::vector<std::string> journal;
    {
        // No Frame runs in this block, so the OnDestroy line comes from the scene's destructor
        // alone.
        Scene scene;
        scene.CreateGameObject("O").AddComponent<Recorder>(journal, "o");
    }
    EXPECT_EQ(journal.back(), "o.OnDestroy");
}

// Activating a subtree runs callbacks that may activate other subtrees, add behaviours and move
// children: the outer walk still reaches each of its own behaviours and children once.
TEST(Lifetime, ActivationsNestedInsideAnActivationEachReachTheirWholeSubtree) {
    std::vector<std::string> journal; // outlives the scene, whose teardown still reports
    Scene scene;
    GameObject& other = scene.CreateGameObject("Other");
    // Deactivated before its recorders are added, so their Awake and OnEnable wait until Waker
    // activates it.
    other.SetActive(false);
    other.AddComponent<Recorder>(journal, "o");
    scene.CreateGameObject("OtherChild", &other.transform()).AddComponent<Recorder>(journal, "oc");

    struct Waker : Behaviour {
        GameObject* other = nullptr;
        std::vector<std::string>* journal = nullptr;
        void OnEnable() override {
            // The nested call finishes its whole subtree before it returns, so o and oc report
            // ahead of everything else.
            other->SetActive(true);
            // This object is already active, so the new recorder gets Awake and OnEnable inside
            // AddComponent, ahead of "first", which was added earlier but has not had its turn.
            gameObject().AddComponent<Recorder>(*journal, "added");
            // A new child mid-walk: the walk goes over the children it started with.
            scene().CreateGameObject("Late", &transform()).AddComponent<Recorder>(*journal, "late");
        }
    };
    GameObject& root = scene.CreateGameObject("Root");
    root.SetActive(false);
    GameObject& first = scene.CreateGameObject("First", &root.transform());
    // Waker is added before the "first" recorder so that its OnEnable changes the component list
    // while a behaviour of the same object is still to be reached.
    auto& waker = first.AddComponent<Waker>();
    waker.other = &other;
    waker.journal = &journal;
    first.AddComponent<Recorder>(journal, "first");
    scene.CreateGameObject("Second", &root.transform()).AddComponent<Recorder>(journal, "second");
    journal.clear();

    root.SetActive(true);
    // Four groups are nested inside Waker's OnEnable: o, oc, added, late. The outer walk then goes
    // on with first and second. Each label has one Awake and one OnEnable, so nothing is skipped
    // or called twice.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"o.Awake", "o.OnEnable", "oc.Awake", "oc.OnEnable", "added.Awake",
                                        "added.OnEnable", "late.Awake", "late.OnEnable", "first.Awake",
                                        "first.OnEnable", "second.Awake", "second.OnEnable"}));
}

// A ref made while its object is being torn down, or to an object no ref watched before, reads none
// once the object is gone; the rest of the scene keeps its objects.
TEST(Lifetime, RefsMadeLateOrDuringTeardownReadNoneOnceTheObjectIsGone) {
    struct RefersBack : Behaviour {
        GameObject* earlierSibling = nullptr;
        // Starts true, so the test also fails if OnDestroy does not run.
        bool sawSibling = true;
        // Makes a new ref from the raw pointer during teardown. The check relies on First being
        // torn down before Second, which is the order they were created in.
        void OnDestroy() override { sawSibling = static_cast<bool>(Ref<GameObject>(earlierSibling)); }
    };
    Scene scene;
    GameObject& root = scene.CreateGameObject("Root");
    GameObject& first = scene.CreateGameObject("First", &root.transform());
    GameObject& second = scene.CreateGameObject("Second", &root.transform());
    GameObject& kept = scene.CreateGameObject("Kept");
    auto& refersBack = second.AddComponent<RefersBack>();
    refersBack.earlierSibling = &first;
    Ref<RefersBack> watched(refersBack);
    Ref<Transform> unwatchedUntilNow(second.transform());

    bool sawSibling = true;
    // Carries the result out to a local of the test, because RefersBack itself is gone once
    // DestroyImmediate returns. It is added after RefersBack so that its OnDestroy runs later and
    // copies the updated flag.
    struct Report : Behaviour {
        bool* seen = nullptr;
        RefersBack* source = nullptr;
        void OnDestroy() override { *seen = source->sawSibling; }
    };
    auto& report = second.AddComponent<Report>();
    report.seen = &sawSibling;
    report.source = &refersBack;

    scene.DestroyImmediate(root);
    EXPECT_FALSE(sawSibling) << "a ref to an object torn down earlier in the same walk reads none";
    EXPECT_FALSE(watched);
    EXPECT_FALSE(unwatchedUntilNow);
    EXPECT_TRUE(Ref<GameObject>(kept)) << "the rest of the scene stays";
    // Of the four objects, Root and its two children are gone and Kept remains.
    EXPECT_EQ(scene.objectCount(), 1u);
    EXPECT_EQ(scene.rootTransforms().front(), &kept.transform());
}
