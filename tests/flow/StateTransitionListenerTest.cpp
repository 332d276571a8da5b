// Transition listeners: registration with a running machine and filtering by start and end.
#include "flow/StateTransitionListener.h"

#include "FlowTestSupport.h"
#include "flow/StateMachineManager.h"

namespace flowtest {
namespace {

// SetUp only describes the machine. Tests call StartMachine and Listener themselves because their
// order matters: a listener registers when it is enabled, and only with a machine already running.
class StateTransitionListenerTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    menu = MakeState("Menu");
    inGame = MakeState("InGame");
    machine = MakeMachine(
        "Game", menu, {Transition(menu, inGame, TransitionMode::Manual), Transition(inGame, menu, TransitionMode::Manual)});
  }
  void StartMachine() {
    eng::GameObject* o = Prepared("Flow");
    o->AddComponent<StateMachineManager>()->description = machine;
    o->SetActive(true);
    // The runner exists only after a frame has passed, so requests made before this step would
    // find no machine.
    Step();
  }
  StateTransitionListener* Listener(State* from, State* to) {
    eng::GameObject* o = Prepared("Listener");
    auto* l = o->AddComponent<StateTransitionListener>();
    l->stateMachine = machine;
    l->startState = from;
    l->endState = to;
    l->onTransition.AddListener([this](const StateTransition* t) { heard.push_back(t); });
    // Activation comes last so that the listener is enabled with its machine, both ends and the
    // callback in place.
    o->SetActive(true);
    return l;
  }
  State *menu = nullptr, *inGame = nullptr;
  StateMachineDescription* machine = nullptr;
  std::vector<const StateTransition*> heard;
};

TEST_F(StateTransitionListenerTest, HearsOnlyItsOwnStartAndEnd) {
  StartMachine();
  Listener(menu, inGame);
  machine->StartTransition(inGame);
  machine->StartTransition(menu);
  machine->StartTransition(inGame);
  // Three switches are raised, but the middle one runs from InGame to Menu and is filtered out,
  // leaving entry 0 twice.
  EXPECT_EQ(heard, (std::vector<const StateTransition*>{&machine->_stateTransitions[0], &machine->_stateTransitions[0]}));
}

TEST_F(StateTransitionListenerTest, EnabledBeforeTheMachineRunsItStaysDeafUntilEnabledAgain) {
  StateTransitionListener* l = Listener(menu, inGame);
  StartMachine();
  machine->StartTransition(inGame);
  EXPECT_TRUE(heard.empty());
  // Going back to Menu makes the same switch possible a second time.
  machine->StartTransition(menu);
  l->SetEnabled(false);
  // Enabling runs the registration again, and this time the machine is there to register with.
  l->SetEnabled(true);
  machine->StartTransition(inGame);
  EXPECT_EQ(heard.size(), 1u);
}

TEST_F(StateTransitionListenerTest, DisabledListenerHearsNothing) {
  StartMachine();
  StateTransitionListener* l = Listener(menu, inGame);
  EXPECT_EQ(EventProvider::HandlerCount<StateTransition>("OnGameTransition"), 1u);
  l->SetEnabled(false);
  // Disabling removes the handler itself instead of merely muting the callback.
  EXPECT_EQ(EventProvider::HandlerCount<StateTransition>("OnGameTransition"), 0u);
  machine->StartTransition(inGame);
  EXPECT_TRUE(heard.empty());
}

}  // namespace
}  // namespace flowtest
