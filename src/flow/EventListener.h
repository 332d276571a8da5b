// Runs scene actions whenever its named event asset is raised.
#pragma once

#include <string>

#include "flow/Event.h"
#include "platform/AuthoredEvent.h"
#include "platform/Component.h"

class EventListener : public eng::Component {
 public:
  // The event listened to (authored).
  eng::Ref<Event> m_event;
  // Actions run each time m_event is raised while this listener is enabled.
  eng::AuthoredEvent<> OnInvoked;

  // Subscribes to m_event while enabled; unsubscribes when disabled or destroyed.
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void HandleEvent();
  void Unsubscribe();

  // The hub name subscribed under, so the handler leaves the hub even if m_event changes.
  std::string subscribedName_;
  bool subscribed_ = false;
};
