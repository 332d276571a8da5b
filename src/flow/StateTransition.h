// One authored transition of a state machine: from a state to a state, with its conditions.
#pragma once

#include <memory>
#include <vector>

#include "flow/IStateMachineTransitionCompare.h"
#include "flow/State.h"
#include "platform/Object.h"

// Automatic: taken by the frame check when a condition holds. Manual: taken only on request
// (StartTransition). AutomaticAndManual: both.
enum class TransitionMode { Automatic = 0, Manual = 1, AutomaticAndManual = 2 };

class StateTransition {
 public:
  eng::Ref<State> startState;
  // A transition without an end state is never taken.
  eng::Ref<State> endState;
  TransitionMode transitionMode = TransitionMode::Automatic;
  // Null entries are skipped.
  std::vector<std::shared_ptr<IStateMachineTransitionCompare>> transitionConditions;

  // True when at least one condition holds; a transition without conditions never fires by itself.
  bool ShouldTransition() const;
  // Initializes every condition, in order.
  void Initialize();
};
