// The manager: starting on the first frame, stepping, the missing starting state, runner hand-over.
#include "flow/StateMachineManager.h"

#include "FlowTestSupport.h"

namespace flowtest {
namespace {

// The manager creates a runner from its description on its first frame, and the description then
// points at that runner too. Transitions can therefore be started through the description without
// knowing the manager. The description is assigned before the object is activated, so the first
// frame finds it.
class StateMachineManagerTest : public FlowTest {
 protected:
  StateMachineManager* Manager(StateMachineDescription* d) {
    eng::GameObject* o = Prepared("Flow");
    auto* m = o->AddComponent<StateMachineManager>();
    m->description = d;
    o->SetActive(true);
    return m;
  }
};

TEST_F(StateMachineManagerTest, StartsOnTheFirstFrameAndStepsTheCurrentState) {
  State* menu = MakeState("Menu");
  State* game = MakeState("Game");
  StateMachineDescription* d = MakeMachine("Flow", menu, {Transition(menu, game, TransitionMode::Manual)});
  HubLog log;
  log.Listen({"OnMenuEnter", "OnMenuUpdate", "OnGameEnter"});
  StateMachineManager* m = Manager(d);
  d->StartTransition(game);  // before the first frame: no runner yet, ignored
  EXPECT_EQ(m->Runner(), nullptr);
  EXPECT_TRUE(log.seen.empty());

  Step();
  ASSERT_NE(m->Runner(), nullptr);
  EXPECT_EQ(d->Runner(), m->Runner());
  // Entering and the first update happen in the same frame, in this order.
  EXPECT_EQ(log.seen, (std::vector<std::string>{"OnMenuEnter", "OnMenuUpdate"}));
  d->StartTransition(game);
  // The transition takes effect within the call; no further frame is needed.
  EXPECT_EQ(m->Runner()->CurrentState(), game);
}

TEST_F(StateMachineManagerTest, PhysicsStepsReachTheCurrentState) {
  State* menu = MakeState("Menu");
  StateMachineDescription* d = MakeMachine("Flow", menu, {});
  Manager(d);
  // This frame lasts 1/60 s, less than one fixed step of 0.02 s, so its time carries over into the
  // next one.
  Step();  // starts
  HubLog log;
  log.Listen({"OnMenuFixedUpdate"});
  Step(1, 0.05f);  // 0.05 s plus the 1/60 s left over: three fixed steps of 0.02 s
  EXPECT_EQ(log.seen.size(), 3u);
}

// Three frames must log the error once, not once per frame. Since no runner exists on either side,
// a transition started through the description is ignored.
TEST_F(StateMachineManagerTest, MissingStartingStateIsReportedOnceAndLeavesTheMachineIdle) {
  State* menu = MakeState("Menu");
  State* game = MakeState("Game");
  StateMachineDescription* d = MakeMachine("MainFlow", nullptr, {Transition(menu, game, TransitionMode::Manual)});
  eng::Log::StartCapture();
  StateMachineManager* m = Manager(d);
  Step(3);
  eng::Log::StopCapture();
  EXPECT_TRUE(eng::Log::HasCaptured(eng::LogLevel::Error, "The State Machine \"MainFlow\" needs a starting state."));
  EXPECT_EQ(eng::Log::ErrorCount(), 1);
  EXPECT_EQ(m->Runner(), nullptr);
  EXPECT_EQ(d->Runner(), nullptr);
  HubLog log;
  log.Listen({"OnGameEnter"});
  d->StartTransition(game);
  EXPECT_TRUE(log.seen.empty());
}

// A manager with no description is a valid setup, unlike a description with no starting state, so
// nothing is logged.
TEST_F(StateMachineManagerTest, WithoutDescriptionTheManagerStaysIdle) {
  eng::Log::StartCapture();
  StateMachineManager* m = Manager(nullptr);
  Step(2);
  eng::Log::StopCapture();
  EXPECT_EQ(m->Runner(), nullptr);
  EXPECT_EQ(eng::Log::ErrorCount(), 0);
}

// The old runner stays usable through the description after its manager is destroyed, and still
// takes transitions. The second manager's first frame replaces it with a new runner, so the move
// to Game is not carried over.
TEST_F(StateMachineManagerTest, DescriptionKeepsItsLastRunnerUntilANewManagerStarts) {
  State* menu = MakeState("Menu");
  State* game = MakeState("Game");
  StateMachineDescription* d = MakeMachine("Flow", menu, {Transition(menu, game, TransitionMode::Manual)});
  StateMachineManager* first = Manager(d);
  Step();
  StateMachineRunner* old = first->Runner();
  scene.Destroy(&first->gameObject());
  Step();
  ASSERT_EQ(d->Runner(), old) << "the runner outlives its manager";
  d->StartTransition(game);
  EXPECT_EQ(old->CurrentState(), game);

  StateMachineManager* second = Manager(d);
  Step();
  EXPECT_EQ(d->Runner(), second->Runner());
  EXPECT_EQ(d->Runner()->CurrentState(), menu) << "a new manager starts again at the starting state";
}

}  // namespace
}  // namespace flowtest
