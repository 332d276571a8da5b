// The single place from which the game asks for a game-state change, now or after a delay.
#pragma once

#include "core/Singleton.h"
#include "flow/State.h"
#include "flow/StateMachineManager.h"
#include "flow/StatesBank.h"
#include "platform/Routine.h"

// A request only takes effect when the running machine has a manual transition from the
// current state to the requested one; anything else changes nothing and reports nothing.
// Delayed requests are timed routines on this component: each fires on its own after
// `delay` seconds of scaled time, and all are dropped if this object is deactivated or
// destroyed first.
class StateTransitionManager : public Singleton<StateTransitionManager> {
 public:
  enum class States { Menu = 0, InGame = 1, Win = 2, Fail = 3 };

  // The manager running the game's machine (authored).
  eng::Ref<StateMachineManager> stateMachineManager;
  StatesBank statesBank;

  // StartTransition(newState) on the manager's description.
  void SetState(State* newState);
  // After delay seconds, or now when delay <= 0.
  void SetState(State* newState, float delay);
  // The statesBank entry of the value; a value outside Menu..Fail does nothing.
  void SetState(States newState);
  void SetState(States newState, float delay);

  // Wait delay seconds of scaled time, then SetState. The enumeration form reads statesBank
  // when the wait ends.
  eng::Routine SetStateDelayed(State* state, float delay);
  eng::Routine SetStateDelayed(States state, float delay);
};
