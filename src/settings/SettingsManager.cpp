// First-start detection and the target frame rate.
#include "settings/SettingsManager.h"

#include "platform/Prefs.h"
#include "platform/Registry.h"
#include "platform/Services.h"

// Notes on creation whether the first-start key was missing, then hands the asset's frame rate to
// the platform.
void SettingsManager::Describe(eng::TypeBuilder<SettingsManager>& t) {
  t.Field("settingsData", &SettingsManager::settingsData).Field("firstStart", &SettingsManager::firstStart);
}

void SettingsManager::OnCreate() {
  eng::Prefs& prefs = eng::Prefs::Main();
  // Tested before the write below, which would make every start look like a later one.
  firstStart = !prefs.HasKey(kFirstStartKey);
  if (firstStart) prefs.SetInt(kFirstStartKey, 1);
  if (settingsData) eng::Application::SetTargetFrameRate(settingsData->TargetFramesPerSecond());
}
