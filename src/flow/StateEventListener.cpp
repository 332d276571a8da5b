// Registration of a state listener's handlers on the plain hub.
#include "flow/StateEventListener.h"

#include "core/EventProvider.h"

// Connects the hub events raised for one state to the actions bound in the scene. Enabling first
// drops any earlier registration, then stores the state's name and registers a handler for each
// event that has actions; disabling or destroying takes them off again. For a state named Menu,
// the enter handler is registered under OnMenuEnter.
void StateEventListener::OnEnable() {
  Unregister();
  State* s = state.Get();
  if (!s) return;
  registeredName_ = s->GetName();
  registered_ = true;
  const std::string base = "On" + registeredName_;
  if (onEnterState.BoundCount() > 0)
    EventProvider::RegisterEvent(base + "Enter", EventHandler::Bind(this, &StateEventListener::OnEnter));
  if (onExitState.BoundCount() > 0)
    EventProvider::RegisterEvent(base + "Exit", EventHandler::Bind(this, &StateEventListener::OnExit));
  if (onUpdateState.BoundCount() > 0)
    EventProvider::RegisterEvent(base + "Update", EventHandler::Bind(this, &StateEventListener::OnUpdate));
  if (onFixedUpdateState.BoundCount() > 0)
    EventProvider::RegisterEvent(base + "FixedUpdate", EventHandler::Bind(this, &StateEventListener::OnFixedUpdate));
}

void StateEventListener::OnDisable() { Unregister(); }

void StateEventListener::OnDestroy() { Unregister(); }

void StateEventListener::Unregister() {
  if (!registered_) return;
  registered_ = false;
  // Works from the stored name and withdraws all four handlers, since the bound counts may have
  // changed since enabling.
  const std::string base = "On" + registeredName_;
  EventProvider::UnregisterEvent(base + "Enter", EventHandler::Bind(this, &StateEventListener::OnEnter));
  EventProvider::UnregisterEvent(base + "Exit", EventHandler::Bind(this, &StateEventListener::OnExit));
  EventProvider::UnregisterEvent(base + "Update", EventHandler::Bind(this, &StateEventListener::OnUpdate));
  EventProvider::UnregisterEvent(base + "FixedUpdate", EventHandler::Bind(this, &StateEventListener::OnFixedUpdate));
}
