// The component that starts a state machine on its first frame and steps it.
#pragma once

#include <memory>

#include "flow/StateMachineDescription.h"
#include "flow/StateMachineRunner.h"
#include "platform/Component.h"

class StateMachineManager : public eng::Component {
 public:
  // The machine to run (authored).
  eng::Ref<StateMachineDescription> description;

  // Null until the first frame, and for good when the description is missing or has no
  // starting state.
  StateMachineRunner* Runner() const { return _runner.get(); }

  // First frame: builds the runner (entering the starting state) and attaches it to the
  // description, replacing any runner attached before. Without a starting state it logs
  // `The State Machine "NAME" needs a starting state.` and stays idle.
  void OnStart() override;
  void OnPhysicsStep() override;
  void OnFrame() override;

 private:
  // Shared with the description, which keeps it after this component is gone.
  std::shared_ptr<StateMachineRunner> _runner;
};
