// The process-wide store of observable values of one type, keyed by value name.
#pragma once

#include <stdexcept>
#include <string>
#include <unordered_map>

#include "core/DataEventNames.h"
#include "core/EventHandler.h"
#include "core/EventProvider.h"
#include "platform/ProcessReset.h"

// Static store; one map per value type T. Values and listeners live for the whole process and
// survive scene loads. A change is announced on the typed hub under GetEventFromDataName(name).
// Main thread only.
template <class T>
class DataProvider {
 public:
  // The value stored under name. The reference stays valid until ResetForTests and reads
  // later writes. Throws std::out_of_range naming the key when name was never written.
  static const T& GetValue(const std::string& name) {
    auto it = Values().find(name);
    if (it == Values().end()) throw std::out_of_range("DataProvider: no value stored under \"" + name + "\"");
    return it->second.value;
  }

  static bool HasValue(const std::string& name) { return Values().count(name) != 0; }

  // Writing the value already held does nothing. Otherwise the value is stored, then every
  // listener of the value's event is called once with it. The first write always notifies.
  static void SetValue(const std::string& name, const T& value) {
    auto it = Values().find(name);
    if (it == Values().end()) {
      it = Values().emplace(name, Entry{value, GetEventFromDataName(name)}).first;
    } else {
      if (it->second.value == value) return;
      it->second.value = value;
    }
    EventProvider::Invoke<T>(it->second.eventName, value);
  }

  // Adds handler to the listeners of name's changes; adding it again has no effect.
  static void RegisterOnValueChange(const std::string& name, const TypedHandler<T>& handler) {
    EventProvider::RegisterEvent<T>(GetEventFromDataName(name), handler);
  }

  // Removes handler from the listeners of name's changes, if present.
  static void UnregisterOnValueChange(const std::string& name, const TypedHandler<T>& handler) {
    EventProvider::UnregisterEvent<T>(GetEventFromDataName(name), handler);
  }

  // Forgets every value of type T. Listeners stay on the hub (EventProvider::ResetForTests).
  static void ResetForTests() { Values().clear(); }

 private:
  struct Entry {
    T value;
    std::string eventName;  // kept so a write does not rebuild it
  };

  static std::unordered_map<std::string, Entry>& Values() {
    static std::unordered_map<std::string, Entry> values;
    static const bool registered =
        (eng::ProcessReset::Register(eng::ResetStage::Game, "values", &DataProvider<T>::ResetForTests), true);
    (void)registered;
    return values;
  }
};
