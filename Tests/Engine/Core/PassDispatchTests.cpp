/*
 * Checks which behaviours a scene calls in its per-frame passes, and when a change of activity
 * takes effect. Static assertions cover the mask derived from the callbacks a type overrides; the
 * tests then run short frames and read the journal or counters. Switcher makes changes from inside
 * a running Update pass, so creation order decides who is still called in that pass.
 */
#include "Recorder.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <utility>

using namespace Engine;

namespace {

// Runs one action in its next Update.
struct Switcher : Behaviour {
    std::function<void()> action;
    void Update() override {
        if (action) {
            // Empties the member before calling, so the action runs once although Update comes
            // every frame, and an action may store a new one for the next Update.
            std::exchange(action, {})();
        }
    }
};

// Overrides no per-frame callback, so its pass mask is zero, yet Start must still reach it.
struct StartOnly : Behaviour {
    int starts = 0;
    void Start() override { ++starts; }
};
struct LateOnly : Behaviour {
    void LateUpdate() override {}
};
// Adds no override of its own: the Late bit must be found through the base class.
struct InheritsLate : LateOnly {};
// A per-frame callback the scene cannot name from outside still counts as defined.
class PrivateUpdate : public Behaviour {
public:
    int updates = 0;

private:
    void Update() override { ++updates; }
};

static_assert(UpdatePassesOf<StartOnly>() == 0);
static_assert(UpdatePassesOf<InheritsLate>() == PassBit(UpdatePass::Late));
// Recorder overrides Update, LateUpdate and FixedUpdate, which together make up the full mask.
static_assert(UpdatePassesOf<Recorder>() == kAllUpdatePasses);

// Works on a copy, so the caller's journal keeps its lines.
std::vector<std::string> Without(std::vector<std::string> journal, const std::string& suffix) {
    std::erase_if(journal, [&](const std::string& line) { return line.ends_with(suffix); });
    return journal;
}

} // namespace

TEST(PassDispatch, ChangesMadeDuringAPassApplyByCreationOrder) {
    // Whoever joins after the running behaviour is called in the same pass; whoever joins before it
    // waits for the next pass; whoever leaves before its turn is not called.
    std::vector<std::string> journal;
    Scene scene;
    GameObject& shelf = scene.CreateGameObject("Shelf");
    // An inactive parent: moving an object under it deactivates that object.
    shelf.SetActive(false);
    auto add = [&](const char* label) -> Recorder& {
        return scene.CreateGameObject(label).AddComponent<Recorder>(journal, label);
    };
    add("a");
    Recorder& b = add("b");
    Switcher& switcher = scene.CreateGameObject("s").AddComponent<Switcher>();
    Recorder& c = add("c");
    Recorder& d = add("d");
    Recorder& e = add("e");
    Recorder& f = add("f");
    Recorder& g = add("g");
    // Gets the Start calls out of the way. Two frames of 0.005 s stay below one 0.02 s physics
    // step, so no FixedUpdate lines appear in the journal.
    scene.Frame(0.005);
    // b sits before the switcher and c after it; both are off now so that the action can bring
    // them in mid-pass.
    b.SetEnabled(false);
    c.gameObject().SetActive(false);
    switcher.action = [&] {
        b.SetEnabled(true);
        c.gameObject().SetActive(true);
        // The next four leave in different ways: own flag, enabled flag, move under an inactive
        // parent, destruction. Each comes after the switcher, so each is gone before its turn.
        d.gameObject().SetActive(false);
        e.SetEnabled(false);
        f.transform().SetParent(&shelf.transform());
        scene.DestroyImmediate(g.gameObject());
    };
    journal.clear();
    scene.Frame(0.005);
    // b's turn had passed when it was enabled, so it has no Update and first appears in
    // LateUpdate. c's turn was still ahead, so it gets both. d to g show only OnDisable.
    EXPECT_EQ(Without(journal, "OnDestroy"),
              (std::vector<std::string>{"a.Update", "b.OnEnable", "c.OnEnable", "d.OnDisable", "e.OnDisable",
                                        "f.OnDisable", "g.OnDisable", "c.Update", "a.LateUpdate",
                                        "b.LateUpdate", "c.LateUpdate"}));
}

TEST(PassDispatch, ActivityFollowsAncestorsAndMoves) {
    std::vector<std::string> journal;
    Scene scene;
    GameObject& root = scene.CreateGameObject("Root");
    GameObject& other = scene.CreateGameObject("Other");
    GameObject& middle = scene.CreateGameObject("Middle", &root.transform());
    GameObject& leaf = scene.CreateGameObject("Leaf", &middle.transform());
    leaf.AddComponent<Recorder>(journal, "leaf");
    // Runs one frame on an emptied journal and tells whether leaf was updated in that frame.
    const auto updated = [&] {
        journal.clear();
        scene.Frame(0.005);
        return std::find(journal.begin(), journal.end(), "leaf.Update") != journal.end();
    };
    EXPECT_TRUE(updated());

    root.SetActive(false);
    EXPECT_FALSE(middle.activeInHierarchy());
    EXPECT_FALSE(leaf.activeInHierarchy());
    EXPECT_FALSE(updated());

    other.SetActive(false);
    middle.transform().SetParent(&other.transform()); // from one inactive parent to another
    EXPECT_FALSE(updated());
    // Root is still inactive here, so leaf can only become active through its new ancestor.
    other.SetActive(true);
    EXPECT_TRUE(leaf.activeInHierarchy());
    EXPECT_TRUE(updated());

    leaf.SetActive(false);
    other.SetActive(false);
    other.SetActive(true);
    EXPECT_FALSE(leaf.activeInHierarchy()) << "its own flag still holds it";
    EXPECT_FALSE(updated());
    leaf.SetActive(true);
    GameObject& born = scene.CreateGameObject("Born", &root.transform());
    EXPECT_FALSE(born.activeInHierarchy()) << "created under an inactive parent";
    // Leaf's own flag and all its ancestors are on again, so updates resume without further calls.
    EXPECT_TRUE(updated());
}

TEST(PassDispatch, BehavioursWithoutPerFrameCodeStartAndHiddenOverridesRun) {
    Scene scene;
    auto& startOnly = scene.CreateGameObject("S").AddComponent<StartOnly>();
    auto& hidden = scene.CreateGameObject("H").AddComponent<PrivateUpdate>();
    scene.Frame(0.005);
    scene.Frame(0.005);
    // Start comes once across the two frames, while Update also runs in the frame that starts the
    // behaviour.
    EXPECT_EQ(startOnly.starts, 1);
    EXPECT_EQ(hidden.updates, 2);
}
