/*
 * Checks the level-complete panel: a badge, a glow behind it and an optional caption that appear
 * on Show and vanish on Hide. Show resets the animation, and time then moves it on, either through
 * the runtime's frames or through ManualUpdate when an owner drives the panel. Scales, colours and
 * enabled flags are read straight from the UI components.
 */
#include "Engine/Runtime/TestRuntime.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"
#include "HyperCasual/Ui/LevelComplete.h"

#include <gtest/gtest.h>

using Velkor::HyperCasual::LevelComplete;

namespace {

// The images are children of the root that carries the panel. They are created first and assigned
// before the first step, so the panel already has them in its first frame.
struct Panel {
    Engine::TestRuntime runtime{{.deltaTime = 0.02}};
    Engine::GameObject& root = runtime.scene().CreateGameObject("LevelComplete");
    Engine::Image& back =
        runtime.scene().CreateGameObject("Glow", &root.transform()).AddComponent<Engine::Image>();
    Engine::Image& main =
        runtime.scene().CreateGameObject("Badge", &root.transform()).AddComponent<Engine::Image>();
    LevelComplete& panel = root.AddComponent<LevelComplete>();

    Panel() {
        panel.back = &back;
        panel.main = &main;
        runtime.Step();
    }
    // Reads x alone; the animation test checks separately that the scale is uniform.
    float badgeScale() const { return main.transform().localScale().x; }
    float glowScale() const { return back.transform().localScale().x; }
};

} // namespace

TEST(LevelComplete, HiddenAtItsFirstFrame) {
    Panel panel;
    EXPECT_FALSE(panel.main.enabled());
    EXPECT_FALSE(panel.back.enabled());
}

TEST(LevelComplete, AnimatesByExponentialApproachWhateverTheFrameRate) {
    Panel panel;
    panel.panel.Show();
    EXPECT_TRUE(panel.main.enabled());
    EXPECT_TRUE(panel.back.enabled());
    EXPECT_EQ(panel.badgeScale(), 0.0f);
    panel.runtime.StepSeconds(0.1);
    // Five frames of 0.02 s have passed. 0.798 is 1 - exp(-16 * 0.1), and the alpha 0.670 below is
    // exp(-4 * 0.1).
    EXPECT_NEAR(panel.badgeScale(), 0.798f, 1e-3);
    EXPECT_NEAR(panel.glowScale(), 0.839f, 1e-3);
    EXPECT_NEAR(panel.back.color().a, 0.670f, 1e-3);
    EXPECT_EQ(panel.main.transform().localScale(), glm::vec3(panel.badgeScale())) << "uniform";

    // The same tenth of a second in one step of an owner's own lands in the same place.
    Panel owner;
    owner.panel.autoUpdate = false;
    owner.panel.Show();
    owner.runtime.Step(5);
    EXPECT_EQ(owner.badgeScale(), 0.0f) << "nothing moves without an owner";
    // One step of 0.1 s matches five of 0.02 s because exponential factors multiply: exp(-0.32) to
    // the fifth power is exp(-1.6). A fixed fraction per frame would depend on the step length.
    owner.panel.ManualUpdate(0.1f);
    EXPECT_NEAR(owner.badgeScale(), panel.badgeScale(), 1e-5);
    EXPECT_NEAR(owner.glowScale(), panel.glowScale(), 1e-5);
    EXPECT_NEAR(owner.back.color().a, panel.back.color().a, 1e-5);
}

TEST(LevelComplete, WithoutAnimationTheBadgeShowsAtOnceAndStaysPut) {
    Panel panel;
    panel.panel.SetEnableAnimation(false);
    panel.panel.Show();
    EXPECT_TRUE(panel.main.enabled());
    EXPECT_FALSE(panel.back.enabled());
    EXPECT_EQ(panel.badgeScale(), 1.0f);
    // A scale the panel wouldn't set itself, so any write by the update would show.
    panel.back.transform().SetLocalScale(glm::vec3(0.5f));
    panel.panel.ManualUpdate(0.5f);
    EXPECT_EQ(panel.glowScale(), 0.5f);
    EXPECT_EQ(panel.back.color().a, 1.0f);
}

TEST(LevelComplete, HideStopsTheAnimationAndTheNextShowStartsOver) {
    Panel panel;
    panel.panel.Show();
    panel.runtime.StepSeconds(0.1);
    panel.panel.Hide();
    // Hide disables the images but leaves their scale where it was; resetting is left to the next
    // Show.
    const float stoppedAt = panel.badgeScale();
    panel.runtime.StepSeconds(0.1);
    EXPECT_EQ(panel.badgeScale(), stoppedAt);
    EXPECT_FALSE(panel.main.enabled());

    panel.panel.Show();
    EXPECT_EQ(panel.badgeScale(), 0.0f);
    EXPECT_EQ(panel.glowScale(), 0.0f);
    // The glow had faded to about 0.67 alpha, so Show must restore the full colour as well as the
    // scales.
    EXPECT_EQ(panel.back.color(), Engine::Color(1.0f));
}

TEST(LevelComplete, ACaptionShowsAndGrowsWithTheBadgeAndOnlyWithText) {
    Panel panel;
    Engine::Text& caption = panel.runtime.scene()
                                .CreateGameObject("Caption", &panel.root.transform())
                                .AddComponent<Engine::Text>();
    panel.panel.caption = &caption;
    panel.panel.Show();
    EXPECT_FALSE(caption.enabled()) << "no text set: the badge alone";
    panel.panel.Hide();

    // Set while the panel is hidden; the next Show puts the text into the component and enables
    // it.
    panel.panel.SetCaption("Level 3 cleared");
    panel.panel.Show();
    EXPECT_TRUE(caption.enabled());
    EXPECT_EQ(caption.text(), "Level 3 cleared");
    EXPECT_EQ(caption.transform().localScale().x, 0.0f);
    panel.runtime.StepSeconds(0.1);
    EXPECT_EQ(caption.transform().localScale(), panel.main.transform().localScale());
    // Rules out that the two scales match only because both are still zero.
    EXPECT_GT(caption.transform().localScale().x, 0.5f);
    panel.panel.Hide();
    EXPECT_FALSE(caption.enabled());
}
