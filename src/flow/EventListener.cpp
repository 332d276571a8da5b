// The scene listener of a named event asset.
#include "flow/EventListener.h"

#include "core/EventProvider.h"

// Keeps at most one hub subscription per listener. Enabling drops an earlier one before
// subscribing, and subscribed_ makes repeated removal harmless. Removal binds the handler afresh,
// relying on equal binds being treated as the same handler.
void EventListener::OnEnable() {
  Unsubscribe();
  if (!m_event) return;
  m_event->AddOnInvoked(EventHandler::Bind(this, &EventListener::HandleEvent));
  subscribedName_ = m_event->GetName();
  subscribed_ = true;
}

void EventListener::OnDisable() { Unsubscribe(); }

void EventListener::OnDestroy() { Unsubscribe(); }

void EventListener::HandleEvent() {
  if (m_event) OnInvoked.Invoke();
}

void EventListener::Unsubscribe() {
  if (!subscribed_) return;
  EventProvider::UnregisterEvent(subscribedName_, EventHandler::Bind(this, &EventListener::HandleEvent));
  subscribed_ = false;
}
