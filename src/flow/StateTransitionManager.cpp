// Game-state requests by asset or by enumeration value, at once or delayed.
#include "flow/StateTransitionManager.h"

// Turns requests by asset or enumeration value into StartTransition calls on the description, at
// once or through a timed routine. A delayed request is tested against the state current when its
// wait ends: Win with delay 2, asked for in InGame, is ignored if the machine has since moved to a
// state without a manual transition to Win.
void StateTransitionManager::SetState(State* newState) {
  StateMachineManager* manager = stateMachineManager.Get();
  if (!manager) return;
  if (StateMachineDescription* d = manager->description.Get()) d->StartTransition(newState);
}

void StateTransitionManager::SetState(State* newState, float delay) {
  if (delay > 0.f)
    StartRoutine(SetStateDelayed(newState, delay));
  else
    SetState(newState);
}

void StateTransitionManager::SetState(States newState) {
  switch (newState) {
    case States::Menu: SetState(statesBank.menuState.Get()); break;
    case States::InGame: SetState(statesBank.inGameState.Get()); break;
    case States::Win: SetState(statesBank.winState.Get()); break;
    case States::Fail: SetState(statesBank.failState.Get()); break;
  }
}

void StateTransitionManager::SetState(States newState, float delay) {
  if (delay > 0.f)
    StartRoutine(SetStateDelayed(newState, delay));
  else
    SetState(newState);
}

eng::Routine StateTransitionManager::SetStateDelayed(State* state, float delay) {
  // The Ref, not the raw pointer, is carried across the wait and read again afterwards.
  const eng::Ref<State> target(state);
  co_await eng::WaitSeconds(delay);
  SetState(target.Get());
}

eng::Routine StateTransitionManager::SetStateDelayed(States state, float delay) {
  co_await eng::WaitSeconds(delay);
  SetState(state);
}
