// The event name under which an observable value announces its changes.
#pragma once

#include <string>

// "On" + name + "Change".
inline std::string GetEventFromDataName(const std::string& name) {
  std::string event;
  event.reserve(name.size() + 8);
  event.append("On").append(name).append("Change");
  return event;
}
