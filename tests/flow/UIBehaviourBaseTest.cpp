// UI panels (the shop's panel among them): showing, hiding, fades and animator triggers.
#include "flow/UIBehaviourBase.h"

#include "FlowTestSupport.h"
#include "platform/Tween.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"

namespace {

// Make builds a panel with its canvas, group and animator, and the fixture's pointers always refer
// to the latest one. Tests then call Open and Close and let frames pass, since fades advance only
// with the steps.
class UIBehaviourBaseTest : public flowtest::FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    // Tweens are shared by the whole process, so they are reset before and after each test to keep
    // one test's fade out of the next.
    eng::Tweens::ResetForTests();
    controller = eng::AssetLibrary::Create<eng::AnimatorController>("PanelMotion");
    controller->parameters = {{"Open", eng::AnimatorParameterType::Trigger, 0.f},
                              {"Close", eng::AnimatorParameterType::Trigger, 0.f}};
    eng::AnimatorLayer base;
    base.name = "Base";
    // A single state without transitions is enough, because the tests look only at the triggers
    // and not at any motion.
    base.states.resize(1);
    base.states[0].name = "Idle";
    controller->layers = {base};
    controller->Resolve();
  }
  void TearDown() override {
    FlowTest::TearDown();
    eng::Tweens::ResetForTests();
  }
  UIBehaviourBase* Make(bool useFade, bool useAnim, bool enabledOnAwake) {
    eng::GameObject* o = scene.CreateObject("Panel");
    // The object is inactive while it is put together, so the panel's creation code, run by the
    // activation below, sees the flags and the animator already set.
    o->SetActive(false);
    canvas = o->AddComponent<eng::Canvas>();
    group = o->AddComponent<eng::CanvasGroup>();
    animator = o->AddComponent<eng::Animator>();
    animator->controller = controller;
    auto* p = o->AddComponent<UIBehaviourBase>();
    p->useFade = useFade;
    p->useAnim = useAnim;
    p->enabledOnAwake = enabledOnAwake;
    p->anim = animator;
    o->SetActive(true);
    return p;
  }
  // Adding one half rounds to the nearest frame; a product such as 0.15 * 60 could otherwise land
  // just under 9 and lose a frame.
  void Seconds(float s) { Step(static_cast<int>(s * 60.f + 0.5f)); }

  eng::AnimatorController* controller = nullptr;
  eng::Canvas* canvas = nullptr;
  eng::CanvasGroup* group = nullptr;
  eng::Animator* animator = nullptr;
};

TEST_F(UIBehaviourBaseTest, CreationHidesOrShowsTheCanvasAndClearsAFadingPanel) {
  struct Case {
    bool fade, anim, awake;
  };
  // The third row matters most: a fading panel enabled on awake has its canvas on but its alpha at
  // 0, so it stays invisible until Open.
  for (const Case c : {Case{false, false, true}, Case{false, false, false}, Case{true, false, true},
                       Case{false, true, true}}) {
    Make(c.fade, c.anim, c.awake);
    EXPECT_EQ(canvas->enabled(), c.awake);
    EXPECT_EQ(group->alpha, c.fade ? 0.f : 1.f) << "a fading panel is clear until opened";
    EXPECT_EQ(animator->enabled(), !c.anim) << "an animated panel's animator waits for Open";
    // Each row's panel is removed before the next one is made.
    scene.Clear();
  }
}

TEST_F(UIBehaviourBaseTest, AFadingPanelFadesInAndHidesAtTheEndOfItsFadeOut) {
  UIBehaviourBase* p = Make(true, false, false);
  p->Open();
  EXPECT_TRUE(canvas->enabled()) << "shown at once";
  Seconds(0.1f);
  EXPECT_GT(group->alpha, 0.f);
  EXPECT_LT(group->alpha, 1.f);
  // 0.1 s falls inside the fade and 0.25 s in total is past its end.
  Seconds(0.15f);
  EXPECT_EQ(group->alpha, 1.f);
  p->Close();
  Seconds(0.1f);
  // The canvas must stay on while the fade runs, or the panel would vanish at once.
  EXPECT_TRUE(canvas->enabled());
  Seconds(0.15f);
  EXPECT_EQ(group->alpha, 0.f);
  EXPECT_FALSE(canvas->enabled());
}

TEST_F(UIBehaviourBaseTest, ReopeningDuringTheFadeOutKeepsThePanelShown) {
  UIBehaviourBase* p = Make(true, false, false);
  p->Open();
  Seconds(0.3f);
  p->Close();
  Seconds(0.1f);
  // The fade-out is only part done here. Its hide at the end must not take effect after this call,
  // and the 0.5 s wait is long enough to reveal it if it did.
  p->Open();
  Seconds(0.5f);
  EXPECT_TRUE(canvas->enabled());
  EXPECT_EQ(group->alpha, 1.f);
}

TEST_F(UIBehaviourBaseTest, AnAnimatedPanelFiresItsTriggersAndKeepsItsCanvas) {
  UIBehaviourBase* p = Make(false, true, true);
  // The animator is still disabled from creation, yet the trigger is set.
  p->Close();
  EXPECT_TRUE(animator->GetBool("Close"));
  EXPECT_TRUE(canvas->enabled()) << "hiding is left to the closing animation";
  p->Open();
  EXPECT_TRUE(animator->enabled());
  EXPECT_TRUE(animator->GetBool("Open"));
  // Without the rebind, the Close trigger left from above would still be set beside Open.
  EXPECT_FALSE(animator->GetBool("Close")) << "Open rebinds the animator first";
}

TEST_F(UIBehaviourBaseTest, APanelWithBothFadesAndAnimates) {
  UIBehaviourBase* p = Make(true, true, false);
  p->Open();
  EXPECT_TRUE(animator->GetBool("Open"));
  Seconds(0.25f);
  EXPECT_EQ(group->alpha, 1.f);
  p->Close();
  EXPECT_TRUE(animator->GetBool("Close"));
  EXPECT_TRUE(canvas->enabled());
  Seconds(0.25f);
  // Unlike a panel that only animates, this one hides its canvas, because the end of the fade-out
  // does it.
  EXPECT_FALSE(canvas->enabled());
}

TEST_F(UIBehaviourBaseTest, APlainPanelOnlyShowsAndHides) {
  UIBehaviourBase* p = Make(false, false, false);
  p->Open();
  EXPECT_TRUE(canvas->enabled());
  // Without a fade the alpha is left at 1, and the canvas alone decides whether the panel is seen.
  EXPECT_EQ(group->alpha, 1.f);
  p->Close();
  EXPECT_FALSE(canvas->enabled());
}

}  // namespace
