// The state behaviour that runs another state inside the state holding it.
#pragma once

#include <string>

#include "flow/IStateBehaviour.h"
#include "flow/State.h"
#include "platform/Object.h"

// Forwards every notification to `state`, which runs its own behaviours with itself as
// parent (so its BasicStateBehaviour entries raise the nested state's own names). A state
// must not nest itself, directly or through others.
class NestedState : public IStateBehaviour {
 public:
  eng::Ref<State> state;

  // "Nested" followed by the nested state's name ("Nested" alone when unset).
  const std::string& Name() const override;
  void OnEnterState(IStateBehaviour* parentState) override;
  void OnExitState(IStateBehaviour* parentState) override;
  void OnUpdateState(IStateBehaviour* parentState) override;
  void OnFixedUpdate(IStateBehaviour* parentState) override;

 private:
  mutable std::string name_;
};
