// The gesture overlay: captions and triggers, fades from the opacity reached, delayed toggles
// and messages, and what an immediate toggle cancels.
#include "guidance/TutorialManager.h"

#include <gtest/gtest.h>

#include <string>

#include "guidance/GuidanceTypes.h"
#include "platform/DataAsset.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ProcessReset.h"
#include "platform/Registry.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "platform/animation/AnimationTypes.h"
#include "platform/ui/UiTypes.h"

namespace {

constexpr float kDt = 1.f / 60.f;

class TutorialManagerTest : public ::testing::Test {
 protected:
  // Registered once for the whole suite, ahead of the first SetUp(), whose asset text names its
  // types by string.
  static void SetUpTestSuite() {
    eng::Registry& r = eng::Registry::Get();
    eng::RegisterEngineTypes(r);
    eng::RegisterUiTypes(r);
    eng::RegisterAnimationTypes(r);
    RegisterGuidanceTypes(r);
  }
  void SetUp() override {
    eng::ProcessReset::Run();
    eng::Scene::SetActive(&scene);
    // The parameter names here have to match the triggers the overlay sets, since the tests read
    // them back from these controllers by name.
    eng::AssetLibrary::LoadText(R"({"assets": [
      {"type": "AnimatorController", "name": "Gestures",
       "parameters": [{"name": "swipeUp", "kind": "Trigger"}, {"name": "swipeRight", "kind": "Trigger"},
                      {"name": "tapTap", "kind": "Trigger"}, {"name": "hold", "kind": "Trigger"},
                      {"name": "holdOrTap", "kind": "Trigger"}],
       "layers": [{"name": "Base", "states": [{"name": "Idle"}]}]},
      {"type": "AnimatorController", "name": "Message",
       "parameters": [{"name": "showMessage", "kind": "Trigger"}, {"name": "hideMessage", "kind": "Trigger"}],
       "layers": [{"name": "Base", "states": [{"name": "Hidden"}]}]}]})",
                                "tutorial.json");
    // Objects made for a build get their creation hooks in FinishBuild(), so the overlay already
    // finds its animators, labels and canvas group when its own hook runs.
    eng::GameObject* root = scene.CreateObjectForBuild("Tutorial", nullptr);
    group = root->AddComponent<eng::CanvasGroup>();
    eng::GameObject* hand = scene.CreateObjectForBuild("Hand", &root->transform());
    gestures = hand->AddComponent<eng::Animator>();
    gestures->controller = eng::AssetLibrary::Find<eng::AnimatorController>("Gestures");
    caption = hand->AddComponent<eng::TextLabel>();
    eng::GameObject* box = scene.CreateObjectForBuild("Box", &root->transform());
    message = box->AddComponent<eng::Animator>();
    message->controller = eng::AssetLibrary::Find<eng::AnimatorController>("Message");
    background = scene.CreateObjectForBuild("Background", &box->transform());
    messageText = background->AddComponent<eng::TextLabel>();
    tutorial = root->AddComponent<TutorialManager>();
    tutorial->gesturesAnimator = gestures;
    tutorial->customMessageAnimator = message;
    tutorial->gesturesText = caption;
    tutorial->messageText = messageText;
    tutorial->gesturesCanvasGroup = group;
    tutorial->customMessageParentBG = background;
    // Starts visible on purpose: the opacity of 0 seen by the creation test must then come from
    // the overlay and not from a default.
    group->alpha = 1.f;
    scene.FinishBuild(*root);
    Frame();
  }
  void TearDown() override {
    scene.Clear();
    eng::ProcessReset::Run();
  }
  void Frame() { eng::Engine::Step(scene, kDt, false); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  void Show(TutorialPhases phase, float fade, float delay = 0.f, const std::string& text = "") {
    tutorial->ToggleGestureTutorial(phase, true, fade, delay, text);
  }
  // A phase has to be passed even for hiding; the tests that hide look at the opacity and not at a
  // gesture.
  void Hide(float fade, float delay = 0.f) {
    tutorial->ToggleGestureTutorial(TutorialPhases::SWIPE_UP, false, fade, delay, "");
  }

  eng::Scene scene{"tutorial"};
  TutorialManager* tutorial = nullptr;
  eng::CanvasGroup* group = nullptr;
  eng::Animator* gestures = nullptr;
  eng::Animator* message = nullptr;
  eng::TextLabel* caption = nullptr;
  eng::TextLabel* messageText = nullptr;
  // Sits below the message animator's object and is switched on and off separately from it. The
  // message tests use its active flag to stand for a box that is on screen.
  eng::GameObject* background = nullptr;
};

TEST_F(TutorialManagerTest, CreationHidesTheOverlayAndTheMessageBox) {
  EXPECT_EQ(group->alpha, 0.f);
  EXPECT_EQ(tutorial->alphaTarget, 0.f);
  EXPECT_FALSE(message->enabled());
  EXPECT_FALSE(background->activeSelf());
}

struct PhaseTrigger {
  TutorialPhases phase;
  const char* trigger;
};

class GestureTrigger : public TutorialManagerTest, public ::testing::WithParamInterface<PhaseTrigger> {};

TEST_P(GestureTrigger, ShowSetsOnlyThatPhasesTrigger) {
  const PhaseTrigger c = GetParam();
  EXPECT_EQ(tutorial->GetParameter(c.phase), eng::Animator::StringToHash(c.trigger));
  // No frame runs between the two calls, so "hold" would still be waiting if the second one did
  // not reset it. In the HOLD case itself the check only shows that the trigger is set again.
  Show(TutorialPhases::HOLD, 0.f);  // an earlier trigger is cleared by the reset
  Show(c.phase, 0.f);
  for (const char* name : {"swipeUp", "swipeRight", "tapTap", "hold", "holdOrTap"})
    EXPECT_EQ(gestures->GetBool(name), std::string(name) == c.trigger) << name;
}

// The value 9 is none of the five phases listed and covers the fallback, which is the swipe-up
// gesture.
INSTANTIATE_TEST_SUITE_P(
    Phases, GestureTrigger,
    ::testing::Values(PhaseTrigger{TutorialPhases::SWIPE_UP, "swipeUp"},
                      PhaseTrigger{TutorialPhases::SWIPE_RIGHT, "swipeRight"},
                      PhaseTrigger{TutorialPhases::TAP_TAP, "tapTap"}, PhaseTrigger{TutorialPhases::HOLD, "hold"},
                      PhaseTrigger{TutorialPhases::HOLD_OR_TAP, "holdOrTap"},
                      PhaseTrigger{static_cast<TutorialPhases>(9), "swipeUp"}),
    [](const ::testing::TestParamInfo<PhaseTrigger>& c) {
      // Two entries share the trigger "swipeUp". The phase number keeps their names apart, as
      // GoogleTest requires unique names for the instances of a suite.
      return "Phase" + std::to_string(static_cast<int>(c.param.phase)) + "_" + c.param.trigger;
    });

TEST_F(TutorialManagerTest, SwipeRightWithEmptyTextShowsTheDefaultCaptionAndFadesIn) {
  Show(TutorialPhases::SWIPE_RIGHT, 0.5f);
  // The default caption does not depend on the phase: a swipe to the right gets the same words.
  EXPECT_EQ(caption->text, "SWIPE UP !");
  EXPECT_TRUE(gestures->GetBool("swipeRight"));
  // The toggle takes the first step of the fade itself, so 14 frames make 15 steps of 1/60 s: 0.25
  // s, half of the fade. The 17 frames after that carry it past its end at 30 steps.
  Frames(14);
  EXPECT_NEAR(group->alpha, 0.5f, 0.02f);
  Frames(17);
  EXPECT_EQ(group->alpha, 1.f);
  Show(TutorialPhases::TAP_TAP, 0.f, 0.f, "drag to move");
  EXPECT_EQ(caption->text, "drag to move");
}

TEST_F(TutorialManagerTest, ImmediateHideDuringAFadeInFadesOutFromTheOpacityReached) {
  Show(TutorialPhases::SWIPE_UP, 1.f);
  Frames(29);
  const float reached = group->alpha;
  EXPECT_NEAR(reached, 0.5f, 0.02f);
  // A fade-out that began at full opacity would jump up here. This one takes a single small step
  // down from about 0.5, well inside the 0.05 allowed.
  Hide(1.f);
  EXPECT_LT(group->alpha, reached) << "the fade-out starts where the fade-in was";
  EXPECT_GT(group->alpha, reached - 0.05f);
  Frames(29);
  // Half the fade time halves the opacity that was reached, to about 0.25: the fade stretches over
  // its full second whatever its starting value, and does not run at a fixed speed.
  EXPECT_NEAR(group->alpha, reached * 0.5f, 0.02f);
  Frames(31);
  EXPECT_EQ(group->alpha, 0.f);
}

TEST_F(TutorialManagerTest, FadeTimeOfZeroSetsTheOpacityAtOnce) {
  Show(TutorialPhases::SWIPE_UP, 0.f);
  EXPECT_EQ(group->alpha, 1.f);
  // A negative time is treated like zero. No frame runs between the call and the check, so the
  // value has to be set inside the call.
  Hide(-1.f);
  EXPECT_EQ(group->alpha, 0.f);
}

TEST_F(TutorialManagerTest, DelayedToggleLetsRunningFadesGoOnUntilItActs) {
  Show(TutorialPhases::SWIPE_UP, 1.f);
  Hide(0.f, 0.5f);
  // 20 frames plus the step taken in the call make 21 / 60 = 0.35; the hide is due only after
  // about 30 frames.
  Frames(20);
  EXPECT_NEAR(group->alpha, 0.35f, 0.02f) << "the fade-in goes on during the delay";
  Frames(15);
  EXPECT_EQ(group->alpha, 0.f) << "then the delayed hide stops it and hides at once";
  // 75 frames in all, beyond the 60 the fade-in would have needed, so a fade that was only paused
  // would show up.
  Frames(40);
  EXPECT_EQ(group->alpha, 0.f) << "the stopped fade-in does not come back";
}

TEST_F(TutorialManagerTest, ImmediateToggleCancelsPendingDelayedToggleAndMessage) {
  tutorial->SimpleMessage(true, "Welcome", 1.f);
  Show(TutorialPhases::HOLD, 0.f, 1.f);
  // With no delay this acts at once and drops both waiting actions, the message included, although
  // it belongs to another animator.
  Hide(0.f);
  // Two seconds, twice the pending delays, so anything left waiting would have fired by now.
  Frames(120);
  EXPECT_EQ(group->alpha, 0.f);
  EXPECT_FALSE(gestures->GetBool("hold"));
  EXPECT_EQ(messageText->text, "");
  EXPECT_FALSE(message->GetBool("showMessage"));
}

TEST_F(TutorialManagerTest, DelayedMessageShowsAfterItsDelay) {
  tutorial->SimpleMessage(true, "Welcome", 0.5f);
  // The animator is switched on with the call itself; only the text and the trigger wait. 25
  // frames are 0.42 s, 35 are 0.58 s, one on each side of the delay.
  EXPECT_TRUE(message->enabled());
  Frames(25);
  EXPECT_EQ(messageText->text, "");
  Frames(10);
  EXPECT_EQ(messageText->text, "Welcome");
  EXPECT_TRUE(message->GetBool("showMessage"));
}

TEST_F(TutorialManagerTest, SecondMessageWhileShownOnlyChangesTheText) {
  tutorial->SimpleMessage(true, "First", 0.f);
  EXPECT_TRUE(message->GetBool("showMessage"));
  background->SetActive(true);  // what the show animation does
  // Clears the trigger left by the first message, so that finding it set afterwards could only
  // mean that the second message fired it again.
  message->ResetTrigger("showMessage");
  tutorial->SimpleMessage(true, "Second", 0.f);
  EXPECT_EQ(messageText->text, "Second");
  EXPECT_FALSE(message->GetBool("showMessage")) << "the show animation is not replayed";
}

TEST_F(TutorialManagerTest, HideWithoutDelayAlwaysFiresHideMessage) {
  // No message has been shown, and the animator has been off since creation. The hide must switch
  // it on and set its trigger regardless.
  tutorial->SimpleMessage(false, "", 0.f);
  EXPECT_TRUE(message->enabled());
  EXPECT_TRUE(message->GetBool("hideMessage"));
  EXPECT_FALSE(message->GetBool("showMessage"));
}

}  // namespace
