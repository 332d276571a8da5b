// The four game-state assets that the state manager's enumeration values select.
#pragma once

#include "flow/State.h"
#include "platform/Object.h"

struct StatesBank {
  eng::Ref<State> menuState;
  eng::Ref<State> inGameState;
  eng::Ref<State> winState;
  eng::Ref<State> failState;
};
