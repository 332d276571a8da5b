// Switching states: manual requests, automatic checks and the notifications of a switch.
#include "flow/StateMachineRunner.h"

#include "core/EventProvider.h"

// Keeps one current state and moves it along the description's transitions. Manual requests and
// the check after each frame step both search the list in order, and the first match raises the
// transition event before the states are exited and entered. Physics steps only notify the current
// state.
StateMachineRunner::StateMachineRunner(IStateMachineDescription& description)
    : _stateMachineDescription(description),
      transitionEventName_("On" + description.Name() + "Transition") {
  for (StateTransition& t : _stateMachineDescription.StateTransitions()) t.Initialize();
  if (IStateBehaviour* start = _stateMachineDescription.StartingState()) SetCurrentState(start);
}

bool StateMachineRunner::IsAvailable(const StateTransition& t) const {
  // The null test matters before a state is entered: an unset start would otherwise equal the null
  // current state.
  const IStateBehaviour* start = t.startState.Get();
  return start && start == m_currentState && t.endState;
}

std::vector<const StateTransition*> StateMachineRunner::GetAvailableManualTransitions() const {
  std::vector<const StateTransition*> out;
  for (const StateTransition& t : _stateMachineDescription.StateTransitions())
    if (IsAvailable(t) && IsManual(t)) out.push_back(&t);
  return out;
}

void StateMachineRunner::StartTransition(IStateBehaviour* newState) {
  if (!newState) return;
  for (const StateTransition& t : _stateMachineDescription.StateTransitions())
    if (IsAvailable(t) && IsManual(t) && t.endState.Get() == newState) {
      SetCurrentState(t);
      return;
    }
}

void StateMachineRunner::SetCurrentState(const StateTransition& transition) {
  EventProvider::Invoke<StateTransition>(transitionEventName_, transition);
  SetCurrentState(transition.endState.Get());
}

void StateMachineRunner::SetCurrentState(IStateBehaviour* newState) {
  if (!newState) return;
  if (m_currentState) m_currentState->OnExitState(nullptr);
  newState->OnEnterState(nullptr);
  // The current state is replaced last, so a switch nested in either notification would be
  // overwritten here.
  m_currentState = newState;
}

void StateMachineRunner::CheckAutomaticTransition() {
  for (const StateTransition& t : _stateMachineDescription.StateTransitions())
    if (IsAvailable(t) && IsAutomatic(t) && t.ShouldTransition()) {
      // Stops after one switch because availability follows the new state: with A to B and B to C
      // both holding, going on could run through B in a single frame.
      SetCurrentState(t);
      return;
    }
}

void StateMachineRunner::Update() {
  if (!m_currentState) return;
  m_currentState->OnUpdateState(nullptr);
  CheckAutomaticTransition();
}

void StateMachineRunner::FixedUpdate() {
  if (m_currentState) m_currentState->OnFixedUpdate(nullptr);
}
