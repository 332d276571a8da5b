// The running instance of a state machine: its current state and the switching rules.
#pragma once

#include <string>
#include <vector>

#include "flow/IStateBehaviour.h"
#include "flow/IStateMachineDescription.h"
#include "flow/StateTransition.h"

// The available transitions are those of the description's list (in list order) whose
// start state is the current state and that name an end state; the automatic ones are
// those whose mode is not Manual, the manual ones those whose mode is not Automatic. They
// are filters over the live list, so they always follow the current state.
//
// A switch must not be requested from inside the exit or enter notification of another
// switch. The description must outlive the runner's use.
class StateMachineRunner {
 public:
  // Initializes every transition in list order, then enters the starting state (no
  // transition event for it).
  explicit StateMachineRunner(IStateMachineDescription& description);

  IStateBehaviour* CurrentState() const { return m_currentState; }
  std::vector<const StateTransition*> GetAvailableManualTransitions() const;

  // Takes the first available manual transition whose end state is newState; ignores the
  // request when there is none (or newState is null).
  void StartTransition(IStateBehaviour* newState);
  // Raises "On" + description name + "Transition" on the typed hub (the old state is still
  // current), then switches to the transition's end state.
  void SetCurrentState(const StateTransition& transition);
  // Exit of the current state, enter of newState (CurrentState still reports the old state
  // during both), then newState becomes current.
  void SetCurrentState(IStateBehaviour* newState);
  // Takes the first available automatic transition whose ShouldTransition holds; at most one.
  void CheckAutomaticTransition();

  // Frame step: the current state's frame notification, then the automatic check.
  void Update();
  // Physics step: the current state's physics notification only.
  void FixedUpdate();

  static bool IsAutomatic(const StateTransition& t) { return t.transitionMode != TransitionMode::Manual; }
  static bool IsManual(const StateTransition& t) { return t.transitionMode != TransitionMode::Automatic; }

 private:
  bool IsAvailable(const StateTransition& t) const;

  IStateMachineDescription& _stateMachineDescription;
  IStateBehaviour* m_currentState = nullptr;
  std::string transitionEventName_;
};
