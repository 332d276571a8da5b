// The sound and haptic switches of the settings screen.
#include "settings/SettingsPanel.h"

#include "platform/Prefs.h"
#include "platform/Registry.h"
#include "platform/Services.h"

// Keeps the sound and haptic switches in step across the preference store, the platform and the
// icons. GetPrefs loads both on creation, and each toggle then flips one, applies it, stores it
// and redraws it. The Show methods only draw, from hapticSetting and soundMute, so those must be
// up to date before the call.
void SettingsPanel::Describe(eng::TypeBuilder<SettingsPanel>& t) {
  t.Field("settingsData", &SettingsPanel::settingsData)
      .Field("debugConsoleButton", &SettingsPanel::debugConsoleButton)
      .Field("offColor", &SettingsPanel::offColor)
      .Field("onColor", &SettingsPanel::onColor)
      .Field("hapticImage", &SettingsPanel::hapticImage)
      .Field("hapticTransform", &SettingsPanel::hapticTransform)
      .Field("soundImage", &SettingsPanel::soundImage)
      .Field("soundTransform", &SettingsPanel::soundTransform)
      .Field("popup", &SettingsPanel::popup)
      .Field("soundLabel", &SettingsPanel::soundLabel)
      .Field("hapticLabel", &SettingsPanel::hapticLabel)
      .Field("hapticOffMark", &SettingsPanel::hapticOffMark)
      .Field("hapticSetting", &SettingsPanel::hapticSetting)
      .Field("sound", &SettingsPanel::sound)
      .Field("soundMute", &SettingsPanel::soundMute)
      .Op("GetPrefs", &SettingsPanel::GetPrefs)
      .Op("TOGGLE_HAPTIC", &SettingsPanel::TOGGLE_HAPTIC)
      .Op("TOGGLE_SOUND", &SettingsPanel::TOGGLE_SOUND);
}

void SettingsPanel::OnCreate() {
  GetPrefs();
  // Without a settings asset the button is hidden.
  if (eng::GameObject* button = debugConsoleButton.Get()) button->SetActive(settingsData && settingsData->debugMode);
}

void SettingsPanel::ColorIcon(const eng::Ref<eng::Image>& icon, const glm::vec4& color) {
  if (eng::Image* image = icon.Get()) image->SetColor(color);
}

void SettingsPanel::ShowHaptic() {
  // Only 1 counts as on, here and in GetPrefs; a stored 2 would show and act as off.
  const bool on = hapticSetting == 1;
  ColorIcon(hapticImage, on ? onColor : offColor);
  if (eng::GameObject* mark = hapticOffMark.Get()) mark->SetActive(!on);
  if (eng::TextLabel* label = hapticLabel.Get()) label->SetText(on ? kHapticOnText : kHapticOffText);
}

void SettingsPanel::ShowSound() {
  ColorIcon(soundImage, soundMute ? onColor : offColor);
  if (eng::Image* image = soundImage.Get()) image->SetSprite(soundMute ? kSoundOffSprite : kSoundOnSprite);
  if (eng::TextLabel* label = soundLabel.Get()) label->SetText(soundMute ? kSoundOffText : kSoundOnText);
}

void SettingsPanel::GetPrefs() {
  eng::Prefs& prefs = eng::Prefs::Main();

  if (prefs.HasKey(kHapticKey)) {
    hapticSetting = prefs.GetInt(kHapticKey);
  } else {
    hapticSetting = 1;
    prefs.SetInt(kHapticKey, 1);
  }
  eng::Haptics::SetEnabled(hapticSetting == 1);
  ShowHaptic();

  if (prefs.HasKey(kSoundKey)) {
    sound = prefs.GetInt(kSoundKey);
  } else {
    sound = 1;
    prefs.SetInt(kSoundKey, 1);
  }
  // The volume and the icon follow soundMute, not sound. A stored 0 gives soundMute true and
  // volume 0.
  soundMute = sound != 1;
  eng::AudioSettings::SetVolume(soundMute ? 0.f : 1.f);
  ShowSound();
}

void SettingsPanel::TOGGLE_HAPTIC() {
  // Flips the platform's own state rather than hapticSetting, then reads it back, so what is
  // stored and shown is what the platform reports.
  eng::Haptics::SetEnabled(!eng::Haptics::IsEnabled());
  hapticSetting = eng::Haptics::IsEnabled() ? 1 : 0;
  eng::Prefs::Main().SetInt(kHapticKey, hapticSetting);
  ShowHaptic();
}

void SettingsPanel::TOGGLE_SOUND() {
  // Flips the panel's own flag, so GetPrefs must have loaded it first. From playing, one press
  // gives soundMute true, sound 0 and volume 0; the next gives false, 1 and 1.
  soundMute = !soundMute;
  sound = soundMute ? 0 : 1;
  eng::AudioSettings::SetVolume(soundMute ? 0.f : 1.f);
  eng::Prefs::Main().SetInt(kSoundKey, sound);
  ShowSound();
}
