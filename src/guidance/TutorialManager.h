// The gesture tutorial overlay: a demonstrated gesture with a caption, and a message box.
#pragma once

#include <cstdint>
#include <string>

#include "core/Singleton.h"
#include "platform/GameObject.h"
#include "platform/RegistryFwd.h"
#include "platform/Routine.h"
#include "platform/TextLabel.h"
#include "platform/animation/Animator.h"
#include "platform/ui/CanvasGroup.h"

// The gesture to demonstrate. Any other value is treated as SWIPE_UP.
enum class TutorialPhases : int32_t { SWIPE_UP = 0, SWIPE_RIGHT = 1, TAP_TAP = 2, HOLD = 3, HOLD_OR_TAP = 4 };

// A service with no knowledge of the game: callers show or hide a gesture (with a fade and
// an optional delay) and a message. An immediate gesture toggle stops every running routine
// of the overlay first (fades, pending delayed toggles and pending delayed messages), so a
// fade always starts from the opacity reached so far. Times are scaled game seconds.
class TutorialManager : public Singleton<TutorialManager> {
 public:
  static void Describe(eng::TypeBuilder<TutorialManager>& t);

  eng::Ref<eng::Animator> gesturesAnimator;
  int swipeUpHash = eng::Animator::StringToHash("swipeUp");
  int swipeRightHash = eng::Animator::StringToHash("swipeRight");
  int tapTapHash = eng::Animator::StringToHash("tapTap");
  int holdHash = eng::Animator::StringToHash("hold");
  int holdOrTapHash = eng::Animator::StringToHash("holdOrTap");
  eng::Ref<eng::Animator> customMessageAnimator;
  int showMessageHash = eng::Animator::StringToHash("showMessage");
  int hideMessageHash = eng::Animator::StringToHash("hideMessage");
  eng::Ref<eng::TextLabel> gesturesText;
  eng::Ref<eng::TextLabel> messageText;
  eng::Ref<eng::CanvasGroup> gesturesCanvasGroup;
  eng::Ref<eng::GameObject> customMessageParentBG;  // active while a message is shown (set by its animations)
  float alphaTarget = 0.f;

  // The caption used when a toggle passes an empty text.
  static constexpr const char* kDefaultCaption = "SWIPE UP !";

  // The trigger identifier of a phase.
  int GetParameter(TutorialPhases tutorialPhase) const;
  // Shows or hides the gesture overlay over fadeTime, now or after delay seconds.
  void ToggleGestureTutorial(TutorialPhases tutorialPhase, bool show, float fadeTime, float delay,
                             const std::string& customText);
  // Shows or hides the message box, now or after delay seconds.
  void SimpleMessage(bool show, const std::string& message, float delay);

  void OnCreate() override;

 private:
  eng::Routine ChangeCanvasGroupAlpha(float target, float time);
  eng::Routine ToggleDelay(TutorialPhases tutorialPhase, bool show, float fadeTime, float delay, std::string customText);
  eng::Routine SimpleMessageDelay(bool show, float delay, std::string message);
  // Steps 3 and 4 of a toggle: the fade, the caption and the gesture trigger.
  void ApplyToggle(TutorialPhases tutorialPhase, bool show, float fadeTime, const std::string& customText);
  void ApplyMessage(bool show, const std::string& message);
  void SetAlpha(float alpha);
  float Alpha() const;
};
