// The frame-rate display: shown only when the settings ask for it, and its text kept current.
#pragma once

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/RegistryFwd.h"

namespace eng {
class TextLabel;
}
class SettingsData;

// On creation the display's object is set active exactly when gameSettingV.showFPS is set
// (hidden without settings). While shown, the first text label on its object or below reads
// "<n> FPS", the frames per second of unscaled time, refreshed every kRefreshSeconds.
class FpsDisplay : public eng::Component {
 public:
  static void Describe(eng::TypeBuilder<FpsDisplay>& t);

  static constexpr float kRefreshSeconds = 0.5f;

  eng::Ref<SettingsData> gameSettingV;

  void OnCreate() override;
  void OnFrame() override;

 private:
  eng::Ref<eng::TextLabel> label_;
  float seconds_ = 0.f;
  int frames_ = 0;
};
