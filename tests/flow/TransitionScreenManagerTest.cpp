// Transition screens: the midpoint at the covering clip's length, the hide after the
// uncovering clip, the four midpoint forms and overlapping triggers.
#include "flow/TransitionScreenManager.h"

#include "FlowTestSupport.h"
#include "flow/StateMachineManager.h"
#include "flow/TransitionTypes.h"
#include "platform/animation/AnimationTypes.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTypes.h"

namespace flowtest {
namespace {

// A clip of the given length: the screen's scale from 0 to 1.
eng::AnimationClip Clip(const std::string& name, float seconds) {
  eng::AnimationClip clip;
  clip.name = name;
  eng::ClipTrack track;
  track.property = eng::ClipProperty::Scale;
  // The clip gets no explicit length; the time of the last key decides it.
  track.keys = {eng::ClipKey{0.f, eng::ClipValue{glm::vec4(0.f), 1}},
                eng::ClipKey{seconds, eng::ClipValue{glm::vec4(1.f), 1}}};
  clip.tracks.push_back(track);
  return clip;
}

// A flow object runs the machine, and a separate root holds the canvas and the manager, with the
// screen and its clips on a child. The manager's `canvas` and `transitionScreen` are left unset on
// purpose, since it finds them when created. Times are counted in frames from a trigger.
class TransitionScreenManagerTest : public FlowTest {
 protected:
  static void SetUpTestSuite() {
    // A static SetUpTestSuite hides the one of the base class, so the base registration has to be
    // called explicitly.
    FlowTest::SetUpTestSuite();
    eng::Registry& r = eng::Registry::Get();
    eng::RegisterUiTypes(r);
    eng::RegisterAnimationTypes(r);
    RegisterTransitionTypes(r);
  }
  void SetUp() override {
    FlowTest::SetUp();
    menu = MakeState("Menu");
    inGame = MakeState("InGame");
    win = MakeState("Win");
    // Win is left out of the transitions, so it serves as a target the machine cannot reach.
    machine = MakeMachine("Flow", menu, {Transition(menu, inGame, TransitionMode::Manual)});
    eng::GameObject* flow = Prepared("Flow");
    runner = flow->AddComponent<StateMachineManager>();
    runner->description = machine;
    flow->SetActive(true);

    eng::GameObject* root = Prepared("Transition");
    root->AddComponent<eng::RectTransform>();
    canvas = root->AddComponent<eng::Canvas>();
    eng::GameObject* screenObject = scene.CreateObject("Screen", &root->transform());
    auto* clips = screenObject->AddComponent<eng::ClipPlayer>();
    // Different lengths keep the two moments apart: the midpoint is due after 0.5 s (30 frames)
    // and the hide after 0.5 + 0.7 = 1.2 s (72 frames).
    clips->clips = {Clip("Cover", 0.5f), Clip("Uncover", 0.7f)};
    screen = screenObject->AddComponent<TransitionScreen>();
    screen->inAnimClip = "Cover";
    screen->outAnimClip = "Uncover";
    manager = root->AddComponent<TransitionScreenManager>();
    manager->stateMachine = machine;
    root->SetActive(true);
    Step();  // the machine starts in Menu
  }
  const IStateBehaviour* Current() const { return runner->Runner() ? runner->Runner()->CurrentState() : nullptr; }
  bool ScreenShown() const { return screen->gameObject().activeSelf(); }
  // Frames until `done` holds (-1 when it does not within the limit).
  template <class F>
  int FramesUntil(F done, int limit = 200) {
    // A step is made before the first check, so a condition that already holds gives 1, not 0. The
    // -1 of a timeout fails both the near and the greater-than checks below.
    for (int frame = 1; frame <= limit; ++frame) {
      Step();
      if (done()) return frame;
    }
    return -1;
  }

  State* menu = nullptr;
  State* inGame = nullptr;
  State* win = nullptr;
  StateMachineDescription* machine = nullptr;
  StateMachineManager* runner = nullptr;
  eng::Canvas* canvas = nullptr;
  TransitionScreen* screen = nullptr;
  TransitionScreenManager* manager = nullptr;
};

TEST_F(TransitionScreenManagerTest, CreationFindsTheScreenAndHidesEverything) {
  EXPECT_EQ(manager->transitionScreen.Get(), screen);
  EXPECT_EQ(manager->canvas.Get(), canvas);
  EXPECT_FALSE(canvas->enabled());
  EXPECT_FALSE(ScreenShown());
  EXPECT_NE(screen->anim.Get(), nullptr);
}

TEST_F(TransitionScreenManagerTest, StateSwitchesOneCoverLengthAfterTheTriggerAndTheScreenHidesAfterTheOut) {
  EXPECT_EQ(Current(), menu);
  manager->TriggerTransition(inGame);
  EXPECT_TRUE(canvas->enabled());
  EXPECT_TRUE(ScreenShown());
  EXPECT_EQ(screen->anim->CurrentClip(), "Cover");
  const int midpoint = FramesUntil([&] { return Current() == inGame; });
  // One frame of tolerance absorbs rounding in the summed frame times.
  EXPECT_NEAR(midpoint, 30, 1) << "0.5 s at 60 frames per second";
  EXPECT_EQ(screen->anim->CurrentClip(), "Uncover") << "the uncovering clip starts in the midpoint's frame";
  EXPECT_TRUE(ScreenShown());
  const int hidden = FramesUntil([&] { return !ScreenShown(); });
  // The second count starts at the midpoint, so the two are added: about 30 + 42 = 72.
  EXPECT_NEAR(midpoint + hidden, 72, 1) << "1.2 s after the trigger";
  EXPECT_TRUE(canvas->enabled()) << "the canvas stays enabled";
}

TEST_F(TransitionScreenManagerTest, StateWithoutAManualTransitionPlaysTheWholeAnimationAndChangesNothing) {
  manager->TriggerTransition(win);
  // The covering clip alone takes 30 frames, so more than 60 shows that the uncovering clip ran as
  // well.
  EXPECT_GT(FramesUntil([&] { return !ScreenShown(); }), 60);
  EXPECT_EQ(Current(), menu);
}

TEST_F(TransitionScreenManagerTest, AbsentMidpointTargetsAreSkipped) {
  // The cast picks the event form; a bare nullptr would not say which overload is meant.
  manager->TriggerTransition(static_cast<Event*>(nullptr));
  EXPECT_NEAR(FramesUntil([&] { return !ScreenShown(); }), 72, 1);
  // A valid state is requested next, but there is no machine to pass it to.
  manager->stateMachine = nullptr;
  manager->TriggerTransition(inGame);
  EXPECT_NEAR(FramesUntil([&] { return !ScreenShown(); }), 72, 1);
  // Calling an empty std::function throws, so the midpoint has to check it first.
  manager->TriggerTransition(std::function<void()>());
  EXPECT_NEAR(FramesUntil([&] { return !ScreenShown(); }), 72, 1);
  manager->TriggerTransition();
  EXPECT_NEAR(FramesUntil([&] { return !ScreenShown(); }), 72, 1);
  EXPECT_EQ(Current(), menu);
}

TEST_F(TransitionScreenManagerTest, FunctionAndEventRunAtTheMidpoint) {
  int calls = 0;
  manager->TriggerTransition([&calls] { ++calls; });
  EXPECT_NEAR(FramesUntil([&] { return calls == 1; }), 30, 1);

  Event* changed = eng::AssetLibrary::Create<Event>("LevelChanged");
  HubLog log;
  log.Listen({"LevelChanged"});
  // The first sequence is still uncovering here. This trigger comes at about frame 30, so its
  // midpoint falls near frame 60, before the first sequence hides the screen at 72.
  manager->TriggerTransition(changed);
  EXPECT_NEAR(FramesUntil([&] { return !log.seen.empty(); }), 30, 1);
}

TEST_F(TransitionScreenManagerTest, OverlappingTriggerRestartsTheCoverAndTheFirstToEndHides) {
  manager->TriggerTransition();
  Step(20);
  // Sequences run side by side. The first has its midpoint at frame 30 and its end at 72; this
  // one, started at 20, has them at 50 and 92. The first has no target, so the switch to InGame
  // can only come from the second.
  manager->TriggerTransition(inGame);
  EXPECT_EQ(screen->anim->CurrentTime(), 0.f) << "the covering clip starts again";
  const int hidden = FramesUntil([&] { return !ScreenShown(); });
  EXPECT_NEAR(20 + hidden, 72, 1) << "the first sequence hides the screen";
  EXPECT_EQ(Current(), inGame) << "the second one reached its midpoint before that";
}

TEST_F(TransitionScreenManagerTest, DeactivatingTheManagerStopsAPendingTransition) {
  manager->TriggerTransition(inGame);
  // Ten of the 30 frames before the midpoint have passed, so the state switch is still pending.
  Step(10);
  manager->gameObject().SetActive(false);
  // Long enough for the midpoint to have come if the sequence were still running.
  Step(60);
  EXPECT_EQ(Current(), menu);
}

}  // namespace
}  // namespace flowtest
