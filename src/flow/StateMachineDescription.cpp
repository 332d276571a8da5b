// The state-machine description asset.
#include "flow/StateMachineDescription.h"

#include "flow/StateMachineRunner.h"

// Collects the machine's states from its transitions and hands manual requests to the attached
// runner. A state named by several transitions appears once, and unset ends are left out.
std::unordered_set<IStateBehaviour*> StateMachineDescription::States() const {
  std::unordered_set<IStateBehaviour*> states;
  for (const StateTransition& t : _stateTransitions) {
    if (State* s = t.startState.Get()) states.insert(s);
    if (State* s = t.endState.Get()) states.insert(s);
  }
  if (State* s = _startingState.Get()) states.insert(s);
  return states;
}

void StateMachineDescription::StartTransition(State* newState) {
  if (StateMachineRunner* runner = _currentRunner.get()) runner->StartTransition(newState);
}
