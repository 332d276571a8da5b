// The settings screen's two switches, sound and haptics, stored in the preference store.
#pragma once

#include <glm/glm.hpp>

#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/RegistryFwd.h"
#include "platform/TextLabel.h"
#include "settings/SettingsData.h"

// The switches are read once, on creation, and stored at every press. The two icons use the
// colours in opposite senses: the haptic icon shows onColor while haptics are on, the sound
// icon is a mute indicator that shows onColor while the sound is muted.
//
// Each switch also shows its state by shape and by words: the sound icon is a speaker while
// the sound plays and a crossed speaker while it is muted, the haptic off mark (a stroke
// across its icon) shows only while haptics are off, and the labels read "Sound on" /
// "Sound off" and "Haptics on" / "Haptics off".
class SettingsPanel : public eng::Component {
 public:
  static void Describe(eng::TypeBuilder<SettingsPanel>& t);

  // Preference keys (int, 1 on, 0 off; written as 1 when first missing).
  static constexpr const char* kHapticKey = "haptic";
  static constexpr const char* kSoundKey = "sound";

  // The sound icon's sprites and the labels of both states.
  static constexpr const char* kSoundOnSprite = "speaker";
  static constexpr const char* kSoundOffSprite = "speaker_off";
  static constexpr const char* kSoundOnText = "Sound on";
  static constexpr const char* kSoundOffText = "Sound off";
  static constexpr const char* kHapticOnText = "Haptics on";
  static constexpr const char* kHapticOffText = "Haptics off";

  eng::Ref<SettingsData> settingsData;
  eng::Ref<eng::GameObject> debugConsoleButton;  // optional; shown exactly when debugMode is set
  glm::vec4 offColor{1.f, 1.f, 1.f, 1.f};
  glm::vec4 onColor{1.f, 1.f, 1.f, 1.f};
  eng::Ref<eng::Image> hapticImage;          // the haptic button's icon
  eng::Ref<eng::Transform> hapticTransform;  // authored; not used by the panel
  eng::Ref<eng::Image> soundImage;           // the sound button's icon
  eng::Ref<eng::Transform> soundTransform;   // authored; not used by the panel
  eng::Ref<eng::GameObject> popup;           // the buttons' sound object; not used by the panel
  eng::Ref<eng::TextLabel> soundLabel;       // optional; says whether the sound is on
  eng::Ref<eng::TextLabel> hapticLabel;      // optional; says whether haptics are on
  eng::Ref<eng::GameObject> hapticOffMark;   // optional; shown exactly while haptics are off
  int hapticSetting = 0;                     // mirror of "haptic"
  int sound = 0;                             // mirror of "sound"
  bool soundMute = false;                    // true while the sound is muted

  // Loads both switches (writing 1 for a missing key) and applies them to the platform and icons.
  void GetPrefs();
  // Flips the haptics plug-in's switch and stores it.
  void TOGGLE_HAPTIC();
  // Flips the mute state: global volume 0 or 1, stored.
  void TOGGLE_SOUND();

  void OnCreate() override;

 private:
  void ColorIcon(const eng::Ref<eng::Image>& icon, const glm::vec4& color);
  // Icon colour, sprite, mark and label of each switch from hapticSetting and soundMute.
  void ShowHaptic();
  void ShowSound();
};
