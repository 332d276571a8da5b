// A state machine as a data asset: its transitions, its starting state and the runner attached.
#pragma once

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "flow/IStateMachineDescription.h"
#include "flow/State.h"
#include "flow/StateTransition.h"
#include "platform/DataAsset.h"

class StateMachineRunner;

class StateMachineDescription : public eng::DataAsset, public IStateMachineDescription {
 public:
  // Authored; the order decides which transition wins.
  std::vector<StateTransition> _stateTransitions;
  eng::Ref<State> _startingState;

  const std::string& Name() const override { return GetName(); }
  // Every start and end state set on a transition, plus the starting state if set.
  std::unordered_set<IStateBehaviour*> States() const override;
  std::vector<StateTransition>& StateTransitions() override { return _stateTransitions; }
  IStateBehaviour* StartingState() const override { return _startingState.Get(); }

  // The runner attached by the last manager that started this machine; it stays attached
  // (and reachable through StartTransition) until another manager replaces it.
  StateMachineRunner* Runner() const { return _currentRunner.get(); }
  void SetRunner(std::shared_ptr<StateMachineRunner> runner) { _currentRunner = std::move(runner); }

  // Asks the attached runner to switch to newState by a manual transition from the current
  // state; does nothing without a runner or without such a transition.
  void StartTransition(State* newState);

 private:
  std::shared_ptr<StateMachineRunner> _currentRunner;
};
