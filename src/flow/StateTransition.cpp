// Transition conditions: any one that holds is enough.
#include "flow/StateTransition.h"

bool StateTransition::ShouldTransition() const {
  for (const auto& c : transitionConditions)
    if (c && c->Value()) return true;
  return false;
}

void StateTransition::Initialize() {
  for (const auto& c : transitionConditions)
    if (c) c->Initialize();
}
