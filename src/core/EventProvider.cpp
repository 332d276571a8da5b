// The plain event hub and the reset of every typed hub.
#include "core/EventProvider.h"

#include <vector>

namespace {

// Built on first use, so a handler registered during static initialisation already finds the
// registry. The second static puts the reset on the process list just once.
EventRegistry<>& Plain() {
  static EventRegistry<> registry;
  static const bool registered =
      (eng::ProcessReset::Register(eng::ResetStage::Game, "events", &EventProvider::ResetForTests), true);
  (void)registered;
  return registry;
}

std::vector<void (*)()>& ResetHooks() {
  static std::vector<void (*)()> hooks;
  return hooks;
}

}  // namespace

void EventProvider::RegisterEvent(const std::string& name, const EventHandler& handler) {
  Plain().Register(name, handler);
}

void EventProvider::UnregisterEvent(const std::string& name, const EventHandler& handler) {
  Plain().Unregister(name, handler);
}

void EventProvider::Invoke(const std::string& name) { Plain().Invoke(name); }

std::size_t EventProvider::HandlerCount(const std::string& name) { return Plain().Count(name); }

// Empties the handler sets but keeps the hooks: a typed registry adds its hook once, when it is
// created, so dropping the hooks would shut it out of later resets.
void EventProvider::ResetForTests() {
  Plain().Clear();
  for (void (*reset)() : ResetHooks()) reset();
}

void EventProvider::AddResetHook(void (*reset)()) { ResetHooks().push_back(reset); }
