// The frame-rate display: shown only when the settings ask for it, and its text kept current.
#include "camera/FpsDisplay.h"

#include <cmath>
#include <string>

#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/TextLabel.h"
#include "platform/Time.h"
#include "settings/SettingsData.h"

// Shows an average frame rate over a refresh interval instead of a new number each frame. OnCreate
// finds the label and sets whether the object is active, with missing settings hiding it; OnFrame
// then gathers unscaled time and frames.
void FpsDisplay::Describe(eng::TypeBuilder<FpsDisplay>& t) { t.Field("gameSettingV", &FpsDisplay::gameSettingV); }

void FpsDisplay::OnCreate() {
  label_ = gameObject().GetComponentInChildren<eng::TextLabel>(true);
  const SettingsData* settings = gameSettingV.Get();
  gameObject().SetActive(settings && settings->showFPS);
}

void FpsDisplay::OnFrame() {
  seconds_ += eng::Time::unscaledDeltaTime();
  ++frames_;
  if (seconds_ < kRefreshSeconds) return;
  // For example, 30 frames in 0.5 seconds give 60.
  const int fps = static_cast<int>(std::lround(static_cast<float>(frames_) / seconds_));
  seconds_ = 0.f;
  frames_ = 0;
  if (eng::TextLabel* label = label_.Get()) label->SetText(std::to_string(fps) + " FPS");
}
