// The game-flow sample script.
#include "dev/FlowDemo.h"

#include "economy/MoneyManager.h"
#include "flow/State.h"
#include "flow/StateMachineManager.h"
#include "flow/StateMachineRunner.h"
#include "flow/StateTransitionManager.h"
#include "platform/Registry.h"
#include "platform/Time.h"

// Drives the game's state machine by timers, in place of a player. OnFrame reads the runner's
// current state, restarts both timers when it differs from the last one seen, then acts on it: the
// menu and result states request the next state after a wait, while the in-game state only pays
// out money.
void FlowDemo::Describe(eng::TypeBuilder<FlowDemo>& t) {
  t.Field("stateManager", &FlowDemo::stateManager)
      .Field("menuState", &FlowDemo::menuState)
      .Field("inGameState", &FlowDemo::inGameState)
      .Field("menuSeconds", &FlowDemo::menuSeconds)
      .Field("resultSeconds", &FlowDemo::resultSeconds)
      .Field("incomePerSecond", &FlowDemo::incomePerSecond);
}

void FlowDemo::OnFrame() {
  StateTransitionManager* stm = stateManager.Get();
  if (!stm || !stm->stateMachineManager || !stm->stateMachineManager->Runner()) return;
  const auto* current = dynamic_cast<const State*>(stm->stateMachineManager->Runner()->CurrentState());
  if (current != lastState_) {
    if (lastState_ == inGameState.Get()) ++roundsFinished;
    lastState_ = current;
    inState_ = 0.f;
    earnTimer_ = 0.f;
  }
  inState_ += eng::Time::deltaTime();
  if (current == menuState.Get()) {
    if (inState_ >= menuSeconds) {
      // The balance is cleared before the request, so the new round earns from zero.
      if (MoneyData* money = MoneyManager::Instance()->moneyData.Get()) money->SetValue(0.f);
      stm->SetState(inGameState.Get());
    }
  } else if (current == inGameState.Get()) {
    earnTimer_ += eng::Time::deltaTime();
    // Pays whole seconds and keeps the remainder: 0.9 s plus a 0.2 s frame makes one payment and
    // leaves 0.1 s.
    while (earnTimer_ >= 1.f) {
      earnTimer_ -= 1.f;
      MoneyManager::Instance()->AddMoney(incomePerSecond);
    }
  } else if (inState_ >= resultSeconds) {
    // Any state other than the two named ones ends up here, so Win and Fail need no fields of
    // their own.
    stm->SetState(menuState.Get());
  }
}
