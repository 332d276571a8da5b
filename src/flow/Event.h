// A named event asset: raising it invokes the plain hub event named after the asset.
#pragma once

#include "core/EventHandler.h"
#include "flow/BaseEvent.h"

class Event : public BaseEvent {
 public:
  // Raises the plain hub event whose name is this asset's name.
  void Invoke() override;

  // OnInvoked subscription: registers (unregisters) handler in the plain hub under the
  // asset's name. Subscribing the same handler twice keeps one.
  void AddOnInvoked(const EventHandler& handler);
  void RemoveOnInvoked(const EventHandler& handler);
};
