// The runner: starting state, manual requests, automatic checks and the order of a switch.
#include "flow/StateMachineRunner.h"

#include "FlowTestSupport.h"

namespace flowtest {
namespace {

// Each test gets fresh states, puts them into a description and constructs a StateMachineRunner
// straight on it, so Update, FixedUpdate and StartTransition run only when the test calls them.
// What the runner raises comes back through EventProvider: `taken` keeps the transitions raised,
// while `order` mixes transitions and hub names in one sequence.
class StateMachineRunnerTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    menu = MakeState("Menu");
    inGame = MakeState("InGame");
    win = MakeState("Win");
    fail = MakeState("Fail");
  }
  // Records every transition of machine "Game" and the state current while it is raised.
  void ListenTransitions(StateMachineRunner*& runner) {
    // The event name contains the machine's name, so this hears only a machine called "Game". The
    // runner is taken as a reference to the test's pointer, which lets handlers be registered
    // before the runner exists.
    EventProvider::RegisterEvent<StateTransition>(
        "OnGameTransition", TypedHandler<StateTransition>::FromLambda(this, 0, [this, &runner](const StateTransition& t) {
          // The address is kept rather than a copy, so a test can tell which entry of
          // `_stateTransitions` was taken even when several entries have the same ends.
          taken.push_back(&t);
          order.push_back("transition from " + runner->CurrentState()->Name());
        }));
  }
  // Records hub names together with the state current while each is raised.
  void ListenStates(StateMachineRunner*& runner, std::initializer_list<std::string> names) {
    for (const std::string& n : names)
      EventProvider::RegisterEvent(n, EventHandler::FromLambda(this, std::hash<std::string>()(n), [this, n, &runner] {
                                     // The starting state is entered inside the runner's
                                     // constructor, before the test can set its pointer. The null
                                     // check covers that moment: the entry is then plain
                                     // "OnMenuEnter", while later ones read like "OnMenuExit in
                                     // Menu".
                                     order.push_back(n + (runner ? " in " + runner->CurrentState()->Name() : ""));
                                   }));
  }

  State *menu = nullptr, *inGame = nullptr, *win = nullptr, *fail = nullptr;
  std::vector<const StateTransition*> taken;
  std::vector<std::string> order;
};

TEST_F(StateMachineRunnerTest, ManualSwitchRaisesTransitionThenExitThenEnter) {
  StateMachineDescription* d = MakeMachine(
      "Game", menu, {Transition(menu, inGame, TransitionMode::Manual), Transition(inGame, win, TransitionMode::Manual)});
  StateMachineRunner* runner = nullptr;
  // Registration has to come before the runner is constructed, or the enter event of the starting
  // state would be missed.
  ListenStates(runner, {"OnMenuEnter", "OnMenuExit", "OnInGameEnter"});
  StateMachineRunner r(*d);
  runner = &r;
  EXPECT_EQ(order, std::vector<std::string>{"OnMenuEnter"}) << "the starting state is entered without a transition";
  EXPECT_EQ(r.CurrentState(), menu);
  // The transition handler reads the runner without a null check, so the pointer must be set
  // before any transition is raised.
  ListenTransitions(runner);

  // Dropping the starting entry lets the empty check below prove that a refused request raises
  // nothing at all.
  order.clear();
  r.StartTransition(win);
  EXPECT_EQ(r.CurrentState(), menu) << "no manual transition from Menu to Win";
  EXPECT_TRUE(order.empty());

  r.StartTransition(inGame);
  // All three entries name Menu: the current state changes only after the enter listeners have
  // run. A listener of "OnInGameEnter" that asks for the current state therefore still gets the
  // old one.
  EXPECT_EQ(order, (std::vector<std::string>{"transition from Menu", "OnMenuExit in Menu", "OnInGameEnter in Menu"}));
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0], &d->_stateTransitions[0]);
  EXPECT_EQ(r.CurrentState(), inGame);
}

TEST_F(StateMachineRunnerTest, FirstOfTwoMatchingManualTransitionsIsTaken) {
  StateMachineDescription* d = MakeMachine("Game", menu,
                                           {Transition(menu, inGame, TransitionMode::Automatic),
                                            Transition(menu, inGame, TransitionMode::AutomaticAndManual),
                                            Transition(menu, inGame, TransitionMode::Manual)});
  StateMachineRunner* runner = nullptr;
  StateMachineRunner r(*d);
  runner = &r;
  ListenTransitions(runner);
  // Entry 0 is automatic only and is left out, so entries 1 and 2 remain, in the order of the
  // description.
  const auto manual = r.GetAvailableManualTransitions();
  ASSERT_EQ(manual.size(), 2u);
  EXPECT_EQ(manual[0], &d->_stateTransitions[1]);
  // Entries 1 and 2 both lead to InGame, and the request takes the earlier one without raising the
  // other.
  r.StartTransition(inGame);
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0], &d->_stateTransitions[1]);
}

TEST_F(StateMachineRunnerTest, WhichTransitionsFireByThemselves) {
  struct Case {
    const char* what;
    TransitionMode mode;
    std::vector<bool> conditions;
    // Expected after three updates without any request.
    bool firesAutomatically;
    // Matters only when nothing fired before the request, since the last check joins both flags
    // with "or".
    bool takenOnRequest;
  };
  // The rows show two rules. Conditions are alternatives, so {false, true} fires, while an empty
  // list never fires by itself. A request ignores conditions, so a transition with both modes and
  // {false} is still taken on request.
  const Case cases[] = {
      {"automatic, no conditions", TransitionMode::Automatic, {}, false, false},
      {"automatic, one true of two", TransitionMode::Automatic, {false, true}, true, false},
      {"automatic, all false", TransitionMode::Automatic, {false, false}, false, false},
      {"both modes, false condition", TransitionMode::AutomaticAndManual, {false}, false, true},
      {"both modes, true condition", TransitionMode::AutomaticAndManual, {true}, true, true},
      {"manual, true condition", TransitionMode::Manual, {true}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::shared_ptr<IStateMachineTransitionCompare>> conditions;
    for (bool v : c.conditions) conditions.push_back(Fixed(v));
    // The description is a local made anew for each row and declared before the runner, so it
    // outlives the runner that refers to it. Each runner starts in Menu again.
    StateMachineDescription d;
    d.SetName("Game");
    d._startingState = menu;
    d._stateTransitions = {Transition(menu, inGame, c.mode, conditions)};
    StateMachineRunner r(d);
    // Several updates show that a transition which does not fire at first does not fire later
    // either.
    for (int i = 0; i < 3; ++i) r.Update();
    EXPECT_EQ(r.CurrentState() == inGame, c.firesAutomatically);
    // In rows that already fired, the runner is in InGame, which has no outgoing transition here,
    // so the request leaves it there.
    r.StartTransition(inGame);
    EXPECT_EQ(r.CurrentState() == inGame, c.firesAutomatically || c.takenOnRequest);
  }
}

TEST_F(StateMachineRunnerTest, AtMostOneAutomaticTransitionPerFrame) {
  // The entry from InGame comes first in the list and its condition is true, yet it must wait
  // until InGame is current. With the list in this order, a runner that chained transitions or
  // ignored the start state would not stop in InGame after one update.
  StateMachineDescription* d = MakeMachine("Game", menu,
                                           {Transition(inGame, win, TransitionMode::Automatic, {Fixed(true)}),
                                            Transition(menu, inGame, TransitionMode::Automatic, {Fixed(true)}),
                                            Transition(menu, fail, TransitionMode::Automatic, {Fixed(true)})});
  StateMachineRunner r(*d);
  r.FixedUpdate();
  EXPECT_EQ(r.CurrentState(), menu) << "the physics step does not check automatic transitions";
  r.Update();
  EXPECT_EQ(r.CurrentState(), inGame) << "the first true transition from Menu, not the later one";
  r.Update();
  EXPECT_EQ(r.CurrentState(), win) << "the next frame checks from the new state";
}

TEST_F(StateMachineRunnerTest, StepsNotifyOnlyTheCurrentState) {
  StateMachineDescription* d = MakeMachine("Game", menu, {Transition(menu, inGame, TransitionMode::Manual)});
  StateMachineRunner r(*d);
  HubLog log;
  // Listening to both states' events makes a notification to the wrong state show up as an extra
  // entry.
  log.Listen({"OnMenuUpdate", "OnMenuFixedUpdate", "OnInGameUpdate", "OnInGameFixedUpdate"});
  r.Update();
  r.FixedUpdate();
  r.StartTransition(inGame);
  r.FixedUpdate();
  // "OnInGameUpdate" is absent because no Update follows the switch, and the switch itself raises
  // no step event.
  EXPECT_EQ(log.seen, (std::vector<std::string>{"OnMenuUpdate", "OnMenuFixedUpdate", "OnInGameFixedUpdate"}));
}

TEST_F(StateMachineRunnerTest, ConstructionInitializesEveryCondition) {
  // The test shares ownership of the conditions with the description, so it can read their
  // counters afterwards.
  auto a = std::make_shared<FixedCondition>(false);
  auto b = std::make_shared<FixedCondition>(false);
  StateMachineDescription* d = MakeMachine(
      "Game", menu, {Transition(menu, inGame, TransitionMode::Automatic, {a}), Transition(win, fail, TransitionMode::Manual, {b})});
  StateMachineRunner r(*d);
  EXPECT_EQ(a->initialized, 1);
  // This condition belongs to a manual transition from Win, which is not the starting state. It is
  // still initialized exactly once, so initialization does not depend on mode or current state.
  EXPECT_EQ(b->initialized, 1);
}

TEST_F(StateMachineRunnerTest, TransitionsWithoutEndStateOrTargetAreNeverTaken) {
  // Mode and condition both allow this transition, so the missing end state is the only reason
  // left for it not to be taken.
  StateMachineDescription* d = MakeMachine("Game", menu,
                                           {Transition(menu, nullptr, TransitionMode::AutomaticAndManual, {Fixed(true)})});
  StateMachineRunner r(*d);
  r.Update();
  // A null request equals the entry's null end, but that must not count as a match.
  r.StartTransition(nullptr);
  EXPECT_EQ(r.CurrentState(), menu);
  EXPECT_TRUE(r.GetAvailableManualTransitions().empty());
}

TEST_F(StateMachineRunnerTest, DescriptionListsEveryNamedState) {
  StateMachineDescription* d = MakeMachine(
      "Game", fail, {Transition(menu, inGame, TransitionMode::Manual), Transition(inGame, nullptr, TransitionMode::Manual)});
  // Fail is listed although only the starting state names it, InGame appears once although two
  // transitions use it, and the null end adds nothing.
  EXPECT_EQ(d->States(), (std::unordered_set<IStateBehaviour*>{menu, inGame, fail}));
  d->_startingState.Reset();
  // With the starting state cleared, nothing names Fail any more; the set follows the
  // description's present contents.
  EXPECT_EQ(d->States(), (std::unordered_set<IStateBehaviour*>{menu, inGame}));
  EXPECT_EQ(d->StartingState(), nullptr);
}

}  // namespace
}  // namespace flowtest
