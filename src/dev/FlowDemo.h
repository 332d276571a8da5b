// A sample script for the game-flow scene: plays the part of a player so that a headless
// run walks through the states. Menu waits `menuSeconds`, then asks for InGame; InGame
// earns `incomePerSecond` into the money store each second (an automatic transition of the
// authored machine wins when the balance passes its goal); Win and Fail return to Menu
// after `resultSeconds`, starting a new round with an empty balance.
#pragma once

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/RegistryFwd.h"

class State;
class StateTransitionManager;

class FlowDemo : public eng::Component {
 public:
  static void Describe(eng::TypeBuilder<FlowDemo>& t);

  eng::Ref<StateTransitionManager> stateManager;
  eng::Ref<State> menuState;
  eng::Ref<State> inGameState;
  float menuSeconds = 2.f;
  float resultSeconds = 3.f;
  float incomePerSecond = 75.f;

  // Rounds played to the end (Win or Fail reached).
  int roundsFinished = 0;

  void OnFrame() override;

 private:
  const State* lastState_ = nullptr;
  float inState_ = 0.f;
  float earnTimer_ = 0.f;
};
