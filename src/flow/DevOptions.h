// The development console's options object: level actions that game components subscribe to.
#pragma once

#include "core/EventHandler.h"
#include "core/EventRegistry.h"

// One process-wide object (Main). Invoking an action calls every handler subscribed to it
// at that moment; nothing happens when none is. A handler is held at most once per action.
// Main thread only.
class DevOptions {
 public:
  static DevOptions& Main();

  void SubscribeNextLevel(const EventHandler& handler);
  void UnsubscribeNextLevel(const EventHandler& handler);
  // levelID: the level number typed in the console.
  void SubscribeLoadLevel(const TypedHandler<int>& handler);
  void UnsubscribeLoadLevel(const TypedHandler<int>& handler);

  void NextLevel();
  void LoadLevel(int levelID);

  // Forgets every subscription.
  static void ResetForTests();

 private:
  EventRegistry<> nextLevel_;
  EventRegistry<int> loadLevel_;
};
