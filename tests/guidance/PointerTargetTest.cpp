// Pointer targets and the shared target set: registration, the marker's triggers, the
// nearest-target query and the delayed re-opening.
#include "guidance/PointerTarget.h"

#include "GuidanceTestSupport.h"

namespace guidancetest {
namespace {

using PointerTargetTest = GuidanceTest;

TEST_F(PointerTargetTest, EveryTargetStartsHiddenAndUnregistered) {
  PointerTarget* shown = MakeTarget("A", glm::vec3(0.f));
  PointerTarget* noArrow = MakeTarget("B", glm::vec3(0.f), false);
  EXPECT_FALSE(shown->gameObject().activeSelf());
  EXPECT_EQ(targets->Count(), 0u);
  // activeSelf() reports only an object's own flag, so the arrow child reads as active although
  // its hidden parent keeps it off the screen.
  EXPECT_TRUE(shown->transform().GetChild(0)->gameObject().activeSelf());
  EXPECT_FALSE(noArrow->transform().GetChild(0)->gameObject().activeSelf()) << "showArrow off hides its arrow";
}

TEST_F(PointerTargetTest, RegistrationFollowsActivationDeactivationAndDisabling) {
  PointerTarget* a = MakeTarget("A", glm::vec3(0.f));
  PointerTarget* b = MakeTarget("B", glm::vec3(5.f, 0.f, 0.f));
  struct Op {
    const char* what;
    std::function<void()> run;
    std::vector<PointerTarget*> expected;  // the set afterwards, in order
  };
  // The operations build on each other, so their order matters. The set is a list that allows
  // duplicates: activating A twice gives two entries and one deactivation removes one of them.
  // ObjectTaken() removes none, while hiding the object or disabling the component drops the
  // target.
  const std::vector<Op> ops = {
      {"activate A", [&] { a->Activation(); }, {a}},
      {"activate A again", [&] { a->Activation(); }, {a, a}},
      {"activate B", [&] { b->Activation(); }, {a, a, b}},
      {"deactivate A removes one entry", [&] { a->Deactivation(); }, {a, b}},
      {"taken A stays", [&] { a->ObjectTaken(); }, {a, b}},
      {"deactivate unregistered-free B", [&] { b->Deactivation(); }, {a}},
      {"deactivate B again changes nothing", [&] { b->Deactivation(); }, {a}},
      {"hiding A's object unregisters it", [&] { a->gameObject().SetActive(false); }, {}},
      {"activate B", [&] { b->Activation(); }, {b}},
      {"disabling B's component unregisters it", [&] { b->SetEnabled(false); }, {}},
  };
  for (const Op& op : ops) {
    op.run();
    ASSERT_EQ(targets->Count(), op.expected.size()) << op.what;
    // The two lists run in parallel, one flag for each target. Both sizes are asserted before the
    // loop so that its indices stay in range.
    ASSERT_EQ(targets->isPathTargets.size(), op.expected.size()) << op.what;
    for (size_t i = 0; i < op.expected.size(); ++i) {
      EXPECT_EQ(targets->currentTargets[i].Get(), &op.expected[i]->gameObject()) << op.what;
      EXPECT_TRUE(targets->isPathTargets[i]) << op.what;
    }
  }
}

TEST_F(PointerTargetTest, ActivationRebindsTheMarkerAndClosingSetsClose) {
  PointerTarget* a = MakeTarget("A", glm::vec3(0.f));
  a->Activation();
  EXPECT_TRUE(a->gameObject().activeSelf());
  EXPECT_TRUE(a->animator->enabled());
  EXPECT_FALSE(Trigger(*a, "Close"));
  // Goes round Deactivation(): hiding the object directly has to unregister the target and set
  // "Close" as well.
  a->gameObject().SetActive(false);
  EXPECT_TRUE(Trigger(*a, "Close")) << "disabling the target closes its marker";
  // "Close" is still set from the hiding above. Without the rebind the marker would open with that
  // trigger waiting and close again.
  a->Activation();
  EXPECT_FALSE(Trigger(*a, "Close")) << "the rebind clears old triggers";
  a->ObjectTaken();
  EXPECT_TRUE(Trigger(*a, "Close"));
  // The hiding removed the first registration and the second Activation() added a new one;
  // ObjectTaken() closes the marker but leaves that entry in place.
  EXPECT_EQ(targets->Count(), 1u);
  // Init() returns the target to its state after creation: animator off, object hidden and no
  // entry in the set.
  a->Init();
  EXPECT_FALSE(a->animator->enabled());
  EXPECT_FALSE(a->gameObject().activeSelf());
  EXPECT_EQ(targets->Count(), 0u);
}

TEST_F(PointerTargetTest, ATargetAuthoredInactiveIsShownByItsFirstActivation) {
  PointerTarget* target = nullptr;
  eng::GameObject* o = Build("Hidden", glm::vec3(0.f), [&](eng::GameObject& g) {
    // Deactivated before the component is added, so the creation hook has not run when the build
    // ends. It runs inside the first Activation(), and since that hook hides the target,
    // Activation() has to leave it shown all the same.
    g.SetActive(false);
    target = g.AddComponent<PointerTarget>();
    target->pointerTargetsRuntimeRef = targets;
  });
  ASSERT_FALSE(o->activeSelf());
  target->Activation();
  EXPECT_TRUE(o->activeSelf()) << "its creation hook does not hide it again";
  EXPECT_EQ(targets->Count(), 1u);
}

TEST_F(PointerTargetTest, ATargetWithoutAnimatorStillRegisters) {
  PointerTarget* a = MakeTarget("A", glm::vec3(0.f));
  // The marker is optional: registering and unregistering must not depend on an animator being
  // there.
  a->animator = nullptr;
  a->Activation();
  EXPECT_EQ(targets->Count(), 1u);
  a->Deactivation();
  EXPECT_EQ(targets->Count(), 0u);
}

// From the origin the ties are 2 away and High is 3 away. TieB is registered before TieA although
// it was created after it, so its win shows that registration order settles a tie, not creation
// order.
TEST_F(PointerTargetTest, IsClosestMeasuresIn3DAndTheFirstRegisteredWinsTies) {
  PointerTarget* high = MakeTarget("High", glm::vec3(0.f, 3.f, 0.f));
  PointerTarget* tieA = MakeTarget("TieA", glm::vec3(2.f, 0.f, 0.f));
  PointerTarget* tieB = MakeTarget("TieB", glm::vec3(-2.f, 0.f, 0.f));
  EXPECT_FALSE(tieA->IsClosest(glm::vec3(0.f))) << "an empty set";
  high->Activation();
  tieB->Activation();
  tieA->Activation();
  EXPECT_TRUE(tieB->IsClosest(glm::vec3(0.f)));
  EXPECT_FALSE(tieA->IsClosest(glm::vec3(0.f)));
  // Measured on the floor plane alone, High would be at distance 0 and win. The path manager does
  // ignore height when it picks its target, so the two queries can disagree.
  EXPECT_FALSE(high->IsClosest(glm::vec3(0.f))) << "its height counts";
  EXPECT_TRUE(high->IsClosest(glm::vec3(0.f, 3.f, 0.f)));
}

TEST_F(PointerTargetTest, ReActivateWithDelayOpensFourFramesAfterTheStartAtAQuarterSecond) {
  PointerTarget* a = MakeTarget("A", glm::vec3(0.f));
  a->Activation();
  Step(1, 0.25f);  // the frame time the first run reads
  a->ReActivateWithDelay();
  // Counted from the call, these frames end at 0.25, 0.5 and 0.75 s; the marker opens in the
  // fourth, at 1 s.
  for (int frame = 1; frame <= 3; ++frame) {
    Step(1, 0.25f);
    EXPECT_FALSE(Trigger(*a, "Open")) << "frame " << frame;
  }
  Step(1, 0.25f);
  EXPECT_TRUE(Trigger(*a, "Open"));
  EXPECT_EQ(targets->Count(), 1u) << "re-opening does not register again";
}

TEST_F(PointerTargetTest, CreatingTheArrowEmptiesTheSet) {
  MakeTarget("A", glm::vec3(0.f))->Activation();
  MakeTarget("B", glm::vec3(1.f, 0.f, 0.f))->Activation();
  ASSERT_EQ(targets->Count(), 2u);
  // The targets are registered before the arrow exists, the reverse of the usual order. Tests that
  // need a registered target call Activation() after MakeArrow() for this reason.
  MakeManager(false);
  MakeArrow();
  EXPECT_EQ(targets->Count(), 0u);
  EXPECT_EQ(targets->isPathTargets.size(), 0u);
}

}  // namespace
}  // namespace guidancetest
