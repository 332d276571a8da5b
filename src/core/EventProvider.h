// The process-wide, name-keyed event hub, in a plain form and a typed form per value type.
#pragma once

#include <cstddef>
#include <string>
#include <type_traits>

#include "core/DataEventNames.h"
#include "core/EventHandler.h"
#include "core/EventRegistry.h"
#include "platform/ProcessReset.h"

// Static hub; no instances. Plain events take EventHandler; typed events take TypedHandler<T>
// and live in a separate map per T (an event name of one type never reaches another type):
//   EventProvider::RegisterEvent("OnWin", EventHandler::Bind(this, &Menu::Show));
//   EventProvider::RegisterEvent(name, TypedHandler<float>::Bind(this, &Label::OnMoney));
//   EventProvider::Invoke<float>(name, 12.0f);   // the type is always spelled out
// Registering a handler twice under one name keeps one; Invoke reaches exactly the handlers
// registered when it began, even if they (un)register others meanwhile; calls may nest.
// Main thread only.
class EventProvider {
 public:
  static void RegisterEvent(const std::string& name, const EventHandler& handler);
  static void UnregisterEvent(const std::string& name, const EventHandler& handler);
  static void Invoke(const std::string& name);

  template <class T>
  static void RegisterEvent(const std::string& name, const TypedHandler<T>& handler) {
    Typed<T>().Register(name, handler);
  }
  template <class T>
  static void UnregisterEvent(const std::string& name, const TypedHandler<T>& handler) {
    Typed<T>().Unregister(name, handler);
  }
  template <class T>
  static void Invoke(const std::string& name, const std::type_identity_t<T>& value) {
    Typed<T>().Invoke(name, value);
  }

  // Handlers held under name, plain or typed (for checks in tests and tools).
  static std::size_t HandlerCount(const std::string& name);
  template <class T>
  static std::size_t HandlerCount(const std::string& name) {
    return Typed<T>().Count(name);
  }

  // Forgets every plain and typed handler set.
  static void ResetForTests();

 private:
  template <class T>
  static EventRegistry<T>& Typed() {
    static EventRegistry<T>& registry = CreateTyped<T>();
    return registry;
  }
  template <class T>
  static EventRegistry<T>& CreateTyped() {
    static EventRegistry<T> registry;
    AddResetHook([] { Typed<T>().Clear(); });
    eng::ProcessReset::Register(eng::ResetStage::Game, "events", &EventProvider::ResetForTests);
    return registry;
  }
  static void AddResetHook(void (*reset)());
};
