// Named event assets on the plain event hub.
#include "flow/Event.h"

#include "core/EventProvider.h"

void Event::Invoke() { EventProvider::Invoke(GetName()); }

void Event::AddOnInvoked(const EventHandler& handler) { EventProvider::RegisterEvent(GetName(), handler); }

void Event::RemoveOnInvoked(const EventHandler& handler) { EventProvider::UnregisterEvent(GetName(), handler); }
