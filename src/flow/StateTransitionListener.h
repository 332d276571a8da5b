// Runs scene actions when a state machine takes one particular transition.
#pragma once

#include <string>

#include "flow/State.h"
#include "flow/StateMachineDescription.h"
#include "flow/StateTransition.h"
#include "platform/AuthoredEvent.h"
#include "platform/Component.h"

// The argument is the transition taken (an element of the description's list).
using TransitionEvent = eng::AuthoredEvent<const StateTransition*>;

// Listens on the typed hub under "On" + machine name + "Transition" and reacts only to
// transitions whose start and end states are this listener's (identity). It registers when
// enabled only if the machine has a runner attached at that moment.
class StateTransitionListener : public eng::Component {
 public:
  eng::Ref<StateMachineDescription> stateMachine;
  eng::Ref<State> startState;
  eng::Ref<State> endState;
  TransitionEvent onTransition;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void OnTransition(const StateTransition& transition);
  void Unregister();

  std::string registeredName_;
  bool registered_ = false;
};
