// The onboarding: two remembered sequences of typewriter texts that hold the game while shown.
#pragma once

#include <string>
#include <vector>

#include "core/Singleton.h"
#include "platform/Object.h"
#include "platform/RegistryFwd.h"
#include "platform/Routine.h"

namespace eng {
class TextLabel;
}
class JoystickController;
class UIBehaviourBase;

// A sequence goes idle -> running (panel open, arrivals blocked, movement off, one text
// revealed at a time) -> done (panel closed, arrivals and movement back, its flag stored as 1
// under "hasDoneTuto1" / "hasDoneTuto2"). A flag counts as done only when the stored value
// is exactly 1; a sequence cut short by quitting runs again from its first text.
//
// The first sequence starts on creation unless done; the second by ToggleTuto2, which a
// table calls after each finished meal. A manager with neither a panel nor a label (one made
// on demand by Instance in a scene without onboarding) starts no sequence, since nobody
// could see or end it.
class OnboardManager : public Singleton<OnboardManager> {
 public:
  static void Describe(eng::TypeBuilder<OnboardManager>& t);

  static constexpr const char* kTuto1Key = "hasDoneTuto1";
  static constexpr const char* kTuto2Key = "hasDoneTuto2";
  // Seconds of game time per step of the typewriter reveal (about 71 a second at any
  // frame rate: a slow frame reveals every step it spanned).
  static constexpr float kLetterSeconds = 0.014f;
  // Shortest time between two typing ticks, so a fast reveal ticks instead of buzzing.
  static constexpr float kTickSeconds = 0.04f;

  eng::Ref<UIBehaviourBase> upgradeCanvas;       // the panel that holds the text
  eng::Ref<eng::TextLabel> storyText;            // the label the reveal writes into
  eng::Ref<JoystickController> playerController;  // switched off while a sequence runs
  std::vector<std::string> integrationTuto1{
      "1. Welcome! This text is typed out letter by letter",
      "2. You can click to skip to the next text",
      "3.All text is stored in a single string array",
      "4. Ok, now we can continue",
      "5. End Kappa",
  };
  std::vector<std::string> integrationTuto2;
  int currentlyDisplayingText = 0;  // index in currentTextes of the text shown
  bool hasDoneTuto1 = false;
  bool hasDoneTuto2 = false;
  bool isInTuto1 = false;
  bool isInTuto2 = false;
  // While true, the restaurant manager sends no new customers.
  bool blockCustomersArrives = false;
  std::vector<std::string> currentTextes;  // the texts of the running sequence

  // The player's tap: stops the reveal in progress and shows the next text, or ends the
  // running sequence after its last text. Does nothing while no sequence runs.
  void SkipToNextText();
  // Starts the second sequence unless it ran or runs; called by a table after each meal.
  void ToggleTuto2();

  void OnCreate() override;

 private:
  // Reveals the text at currentlyDisplayingText: its first 0, 1, ..., N characters, one
  // step for every kLetterSeconds of game time since the reveal began (N counts 16-bit text
  // units), each frame catching up on the steps it spanned; a typing tick plays on frames that
  // reveal something, at most one every kTickSeconds.
  eng::Routine AnimateText();
  void StartSequence(bool first);
  void EndSequence(bool first);
  bool CanShow() const;
};
