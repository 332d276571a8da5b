// The state behaviour that announces its parent state's notifications on the plain hub.
#pragma once

#include <string>

#include "flow/IStateBehaviour.h"

// Raises "On" + parent name + "Enter" / "Exit" / "Update" / "FixedUpdate". Without a parent
// there is no name to raise and nothing happens. The four names are built once per parent
// (and again if the parent's name changes), so a frame raises without allocating.
class BasicStateBehaviour : public IStateBehaviour {
 public:
  const std::string& Name() const override;
  void OnEnterState(IStateBehaviour* parentState) override;
  void OnExitState(IStateBehaviour* parentState) override;
  void OnUpdateState(IStateBehaviour* parentState) override;
  void OnFixedUpdate(IStateBehaviour* parentState) override;

 private:
  enum Slot { kEnter, kExit, kUpdate, kFixedUpdate, kSlots };
  void Raise(IStateBehaviour* parentState, Slot slot);

  const IStateBehaviour* namesParent_ = nullptr;
  std::string namesParentName_;
  std::string names_[kSlots];
};
