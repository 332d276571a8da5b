// The authored settings: target frame rate and the development displays.
#pragma once

#include "platform/DataAsset.h"
#include "platform/RegistryFwd.h"

class SettingsData : public eng::DataAsset {
 public:
  enum class TARGET_FPS { _30 = 0, _60 = 1 };

  static void Describe(eng::TypeBuilder<SettingsData>& t);

  bool customFrameRate = false;                  // when set, customFPS is the target frame rate
  TARGET_FPS targetFrameRate = TARGET_FPS::_60;  // the target frame rate otherwise
  int customFPS = 30;                            // frames per second when customFrameRate is set
  bool debugMode = false;                        // shows the settings panel's debug-console button
  bool showFPS = false;                          // shows the frame-rate display
  bool displayDollarSymbol = false;              // carried by the asset; nothing reads it

  // The frames per second these settings ask the platform for.
  int TargetFramesPerSecond() const;
};
