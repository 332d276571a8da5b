// A state of a state machine: a data asset holding an ordered list of state behaviours.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "flow/IStateBehaviour.h"
#include "platform/DataAsset.h"

class State : public eng::DataAsset, public IStateBehaviour {
 public:
  // Called in list order with this state as their parent (authored; BasicStateBehaviour,
  // EventStateBehaviour or NestedState records). Null entries are skipped.
  std::vector<std::shared_ptr<IStateBehaviour>> stateBehaviours;

  // The asset name.
  const std::string& Name() const override { return GetName(); }
  // Each forwards to every behaviour; the parent given to the state itself is not used.
  void OnEnterState(IStateBehaviour* parentState) override;
  void OnExitState(IStateBehaviour* parentState) override;
  void OnUpdateState(IStateBehaviour* parentState) override;
  void OnFixedUpdate(IStateBehaviour* parentState) override;
};
