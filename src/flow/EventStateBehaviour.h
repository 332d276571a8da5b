// The state behaviour that raises chosen event assets on its state's notifications.
#pragma once

#include <string>

#include "flow/Event.h"
#include "flow/IStateBehaviour.h"
#include "platform/Object.h"

class EventStateBehaviour : public IStateBehaviour {
 public:
  // Returned as Name.
  std::string _name;
  // Raised on enter, frame, exit and physics step; each one only when set.
  eng::Ref<Event> onEnter;
  eng::Ref<Event> onUpdate;
  eng::Ref<Event> onExit;
  eng::Ref<Event> onFixedUpdate;

  const std::string& Name() const override { return _name; }
  void OnEnterState(IStateBehaviour* parentState) override;
  void OnExitState(IStateBehaviour* parentState) override;
  void OnUpdateState(IStateBehaviour* parentState) override;
  void OnFixedUpdate(IStateBehaviour* parentState) override;
};
