// The development buttons that wipe the saved progress or reload the scene.
#pragma once

#include "platform/Component.h"
#include "platform/RegistryFwd.h"

class Reset : public eng::Component {
 public:
  static void Describe(eng::TypeBuilder<Reset>& t);

  // Deletes every preference key (money, areas, upgrades, tutorial, settings, level), then
  // asks for the active scene to be loaded again.
  void RESET_PREFERENCES();
  // Asks for the active scene to be loaded again; the store is left alone.
  void RELOAD();
};
