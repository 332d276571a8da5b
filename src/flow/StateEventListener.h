// Runs scene actions on a state's enter, exit, frame and physics notifications.
#pragma once

#include <string>

#include "flow/State.h"
#include "platform/AuthoredEvent.h"
#include "platform/Component.h"

// Hears the plain hub names "On" + state name + "Enter" / "Exit" / "Update" / "FixedUpdate",
// which only a BasicStateBehaviour of that state raises. While enabled, each event that has
// at least one action bound in data is registered; an event without bound actions is not
// (binding one later takes effect on the next enable).
class StateEventListener : public eng::Component {
 public:
  eng::Ref<State> state;
  eng::AuthoredEvent<> onEnterState;
  eng::AuthoredEvent<> onExitState;
  eng::AuthoredEvent<> onUpdateState;
  eng::AuthoredEvent<> onFixedUpdateState;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void OnEnter() { onEnterState.Invoke(); }
  void OnExit() { onExitState.Invoke(); }
  void OnUpdate() { onUpdateState.Invoke(); }
  void OnFixedUpdate() { onFixedUpdateState.Invoke(); }
  void Unregister();

  // The state name registered under, so the handlers leave the hub even if `state` changes.
  std::string registeredName_;
  bool registered_ = false;
};
