// First-start detection and the target frame rate, applied on creation.
#pragma once

#include "platform/Component.h"
#include "platform/RegistryFwd.h"
#include "settings/SettingsData.h"

class SettingsManager : public eng::Component {
 public:
  static void Describe(eng::TypeBuilder<SettingsManager>& t);

  // Preference key whose presence means the game has run on this device before (int 1).
  static constexpr const char* kFirstStartKey = "FirstStart";

  eng::Ref<SettingsData> settingsData;
  bool firstStart = false;  // true only during the very first run on the device

  void OnCreate() override;
};
