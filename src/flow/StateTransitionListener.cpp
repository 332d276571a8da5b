// Registration and filtering of a transition listener.
#include "flow/StateTransitionListener.h"

#include "core/EventProvider.h"

// Runs the bound actions when the machine takes a transition from startState to endState. The hub
// event covers all of the machine's transitions, so OnTransition filters by both ends; the runner
// raises it before switching, so the old state is still current. The registered name is kept so
// that Unregister uses the same one even if stateMachine changes.
void StateTransitionListener::OnEnable() {
  Unregister();
  StateMachineDescription* machine = stateMachine.Get();
  if (!machine || !machine->Runner()) return;
  registeredName_ = "On" + machine->GetName() + "Transition";
  registered_ = true;
  EventProvider::RegisterEvent<StateTransition>(
      registeredName_, TypedHandler<StateTransition>::Bind(this, &StateTransitionListener::OnTransition));
}

void StateTransitionListener::OnDisable() { Unregister(); }

void StateTransitionListener::OnDestroy() { Unregister(); }

void StateTransitionListener::OnTransition(const StateTransition& transition) {
  if (transition.startState == startState && transition.endState == endState) onTransition.Invoke(&transition);
}

void StateTransitionListener::Unregister() {
  if (!registered_) return;
  registered_ = false;
  EventProvider::UnregisterEvent<StateTransition>(
      registeredName_, TypedHandler<StateTransition>::Bind(this, &StateTransitionListener::OnTransition));
}
