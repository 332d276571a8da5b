// A condition of a state-machine transition.
#pragma once

class IStateMachineTransitionCompare {
 public:
  virtual ~IStateMachineTransitionCompare() = default;
  // True when the condition holds now.
  virtual bool Value() const = 0;
  // Called once when a runner is built for the machine holding the condition.
  virtual void Initialize() = 0;
};
