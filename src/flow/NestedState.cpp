// A state run from inside another state.
#include "flow/NestedState.h"

// Hands each notification to the referenced state with the parent passed through unchanged, and
// ignores it while the reference is empty. The name is rebuilt on every call in a member, because
// the caller receives a reference that must outlive the call.
const std::string& NestedState::Name() const {
  name_.assign("Nested");
  if (const State* s = state.Get()) name_.append(s->GetName());
  return name_;
}

void NestedState::OnEnterState(IStateBehaviour* parentState) {
  if (State* s = state.Get()) s->OnEnterState(parentState);
}

void NestedState::OnExitState(IStateBehaviour* parentState) {
  if (State* s = state.Get()) s->OnExitState(parentState);
}

void NestedState::OnUpdateState(IStateBehaviour* parentState) {
  if (State* s = state.Get()) s->OnUpdateState(parentState);
}

void NestedState::OnFixedUpdate(IStateBehaviour* parentState) {
  if (State* s = state.Get()) s->OnFixedUpdate(parentState);
}
