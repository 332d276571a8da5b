// What a state of the state machine, or one entry of a state's behaviour list, reacts to.
#pragma once

#include <string>

// parentState is the state that holds the behaviour, or null when the machine itself calls
// (the runner always passes null to the current state).
class IStateBehaviour {
 public:
  virtual ~IStateBehaviour() = default;
  // Stays valid until the next call of Name on the same object.
  virtual const std::string& Name() const = 0;
  virtual void OnEnterState(IStateBehaviour* parentState) = 0;
  virtual void OnExitState(IStateBehaviour* parentState) = 0;
  virtual void OnUpdateState(IStateBehaviour* parentState) = 0;
  virtual void OnFixedUpdate(IStateBehaviour* parentState) = 0;
};
