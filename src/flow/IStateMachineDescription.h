// What a state-machine runner reads from the machine it runs.
#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include "flow/IStateBehaviour.h"
#include "flow/StateTransition.h"

class IStateMachineDescription {
 public:
  virtual ~IStateMachineDescription() = default;
  virtual const std::string& Name() const = 0;
  // A new set of every state the machine names (identity).
  virtual std::unordered_set<IStateBehaviour*> States() const = 0;
  // The transitions in priority order: the first that matches wins. The runner keeps no
  // pointer into the list across calls.
  virtual std::vector<StateTransition>& StateTransitions() = 0;
  // Null when none is set.
  virtual IStateBehaviour* StartingState() const = 0;
};
