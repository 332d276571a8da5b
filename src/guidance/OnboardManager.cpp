// The onboarding: two remembered sequences of typewriter texts that hold the game while shown.
#include "guidance/OnboardManager.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "flow/UIBehaviourBase.h"
#include "platform/Prefs.h"
#include "platform/Registry.h"
#include "platform/TextLabel.h"
#include "platform/Time.h"
#include "platform/audio/Audio.h"
#include "player/JoystickController.h"

namespace {

// 16-bit text units of the UTF-8 character that starts with byte c (2 for characters
// outside the basic plane, 1 otherwise, including stray bytes).
int Utf16Units(unsigned char c) { return c >= 0xF0 ? 2 : 1; }

// Bytes of the UTF-8 character that starts with byte c.
size_t Utf8Bytes(unsigned char c) {
  if (c >= 0xF0) return 4;
  if (c >= 0xE0) return 3;
  if (c >= 0xC0) return 2;
  return 1;
}

// The bytes of text that hold its first `units` 16-bit units; a character that the prefix
// would cut in half (a surrogate pair) is left out whole.
size_t PrefixBytes(const std::string& text, int units) {
  size_t at = 0;
  int counted = 0;
  while (at < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[at]);
    if (counted + Utf16Units(c) > units) break;
    counted += Utf16Units(c);
    at += Utf8Bytes(c);
  }
  return at < text.size() ? at : text.size();
}

int Utf16Length(const std::string& text) {
  int units = 0;
  for (size_t at = 0; at < text.size(); at += Utf8Bytes(static_cast<unsigned char>(text[at])))
    units += Utf16Units(static_cast<unsigned char>(text[at]));
  return units;
}

}  // namespace

void OnboardManager::Describe(eng::TypeBuilder<OnboardManager>& t) {
  t.Field("upgradeCanvas", &OnboardManager::upgradeCanvas)
      .Field("storyText", &OnboardManager::storyText)
      .Field("playerController", &OnboardManager::playerController)
      .Field("integrationTuto1", &OnboardManager::integrationTuto1)
      .Field("integrationTuto2", &OnboardManager::integrationTuto2)
      .Field("blockCustomersArrives", &OnboardManager::blockCustomersArrives)
      .Op("SkipToNextText", &OnboardManager::SkipToNextText)
      .Op("ToggleTuto2", &OnboardManager::ToggleTuto2);
}

void OnboardManager::OnCreate() {
  const eng::Prefs& prefs = eng::Prefs::Main();
  hasDoneTuto1 = prefs.GetInt(kTuto1Key, 0) == 1;
  hasDoneTuto2 = prefs.GetInt(kTuto2Key, 0) == 1;
  if (!hasDoneTuto1) StartSequence(true);
}

bool OnboardManager::CanShow() const { return upgradeCanvas.Get() || storyText.Get(); }

void OnboardManager::StartSequence(bool first) {
  if (!CanShow()) return;
  if (first)
    isInTuto1 = true;
  else
    isInTuto2 = true;
  currentTextes = first ? integrationTuto1 : integrationTuto2;
  if (UIBehaviourBase* panel = upgradeCanvas.Get()) panel->Open();
  blockCustomersArrives = true;
  StartRoutine(AnimateText());
  if (JoystickController* controller = playerController.Get()) controller->DeactiveController();
}

void OnboardManager::ToggleTuto2() {
  if (hasDoneTuto2 || isInTuto2) return;
  StartSequence(false);
}

void OnboardManager::SkipToNextText() {
  if (!isInTuto1 && !isInTuto2) return;
  StopAllRoutines();
  ++currentlyDisplayingText;
  if (currentlyDisplayingText >= 0 && currentlyDisplayingText < static_cast<int>(currentTextes.size())) {
    StartRoutine(AnimateText());
    return;
  }
  if (isInTuto1) EndSequence(true);
  if (isInTuto2) EndSequence(false);
}

void OnboardManager::EndSequence(bool first) {
  if (first) {
    isInTuto1 = false;
    hasDoneTuto1 = true;
  } else {
    isInTuto2 = false;
    hasDoneTuto2 = true;
  }
  currentlyDisplayingText = 0;
  blockCustomersArrives = false;
  if (UIBehaviourBase* panel = upgradeCanvas.Get()) panel->Close();
  eng::Prefs::Main().SetInt(first ? kTuto1Key : kTuto2Key, 1);
  if (JoystickController* controller = playerController.Get()) controller->ActiveController();
}

eng::Routine OnboardManager::AnimateText() {
  const bool valid = currentlyDisplayingText >= 0 && currentlyDisplayingText < static_cast<int>(currentTextes.size());
  // An empty sequence shows no text.
  if (!valid) {
    if (eng::TextLabel* label = storyText.Get()) label->SetText(std::string());
    co_return;
  }
  const std::string text = currentTextes[static_cast<size_t>(currentlyDisplayingText)];
  const int length = Utf16Length(text);
  std::string shown;
  shown.reserve(text.size());
  if (eng::TextLabel* label = storyText.Get()) label->SetText(shown);
  const double start = eng::Time::time();
  double lastTick = -1.0;  // no tick yet
  int units = 0;
  while (units < length) {
    co_await eng::NextFrame();
    const double now = eng::Time::time();
    // The same tolerance as a timed wait, so a step that ends on a frame boundary counts.
    const int due = std::min(length, static_cast<int>(std::floor((now - start + 1e-6) / kLetterSeconds)));
    if (due <= units) continue;
    units = due;
    shown.assign(text, 0, PrefixBytes(text, units));
    if (eng::TextLabel* label = storyText.Get()) label->SetText(shown);
    if (lastTick < 0.0 || now - lastTick + 1e-6 >= kTickSeconds) {
      lastTick = now;
      eng::Audio::Play(eng::SoundId::TypeTick);
    }
  }
}
