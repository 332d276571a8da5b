// Gesture fades and triggers, delayed toggles, and the message box of the tutorial overlay.
#include "guidance/TutorialManager.h"

#include <algorithm>

#include "platform/Registry.h"
#include "platform/Time.h"

// Fades a gesture demonstration in and out and drives a message box through animation triggers.
// Both public entry points either act at once or start a routine that waits and then runs the same
// apply step, so delayed and immediate calls end in the same code. The two halves share the
// object's routine list, which is why stopping routines for a gesture also cancels a waiting
// message. Message calls stop nothing, so several delayed messages can be pending together.
// Missing widgets are skipped one by one, and the rest of the step still runs.
void TutorialManager::Describe(eng::TypeBuilder<TutorialManager>& t) {
  using T = TutorialManager;
  t.Field("gesturesAnimator", &T::gesturesAnimator)
      .Field("customMessageAnimator", &T::customMessageAnimator)
      .Field("gesturesText", &T::gesturesText)
      .Field("messageText", &T::messageText)
      .Field("gesturesCanvasGroup", &T::gesturesCanvasGroup)
      .Field("customMessageParentBG", &T::customMessageParentBG);
}

void TutorialManager::OnCreate() {
  alphaTarget = 0.f;
  SetAlpha(0.f);
  if (eng::Animator* a = customMessageAnimator.Get()) a->SetEnabled(false);
  if (eng::GameObject* bg = customMessageParentBG.Get()) bg->SetActive(false);
}

// SWIPE_UP leaves the switch to reach the final return, which also catches values outside the
// enum.
int TutorialManager::GetParameter(TutorialPhases tutorialPhase) const {
  switch (tutorialPhase) {
    case TutorialPhases::SWIPE_RIGHT: return swipeRightHash;
    case TutorialPhases::TAP_TAP: return tapTapHash;
    case TutorialPhases::HOLD: return holdHash;
    case TutorialPhases::HOLD_OR_TAP: return holdOrTapHash;
    case TutorialPhases::SWIPE_UP: break;
  }
  return swipeUpHash;
}

void TutorialManager::SetAlpha(float alpha) {
  if (eng::CanvasGroup* g = gesturesCanvasGroup.Get()) g->alpha = alpha;
}

// The opacity is read from the canvas group itself, so a fade that was cut short leaves its last
// value here for the next one to start from.
float TutorialManager::Alpha() const {
  const eng::CanvasGroup* g = gesturesCanvasGroup.Get();
  return g ? g->alpha : 0.f;
}

void TutorialManager::ToggleGestureTutorial(TutorialPhases tutorialPhase, bool show, float fadeTime, float delay,
                                            const std::string& customText) {
  // A delayed toggle leaves running routines alone until its wait is over. When two are pending,
  // the first to finish waiting cancels the other.
  if (delay > 0.f) {
    StartRoutine(ToggleDelay(tutorialPhase, show, fadeTime, delay, customText));
    return;
  }
  StopAllRoutines();
  ApplyToggle(tutorialPhase, show, fadeTime, customText);
}

void TutorialManager::ApplyToggle(TutorialPhases tutorialPhase, bool show, float fadeTime,
                                  const std::string& customText) {
  // Hiding only fades: the caption and the gesture animation stay as they are while the overlay
  // disappears.
  if (!show) {
    StartRoutine(ChangeCanvasGroupAlpha(0.f, fadeTime));
    return;
  }
  if (eng::TextLabel* caption = gesturesText.Get()) caption->SetText(customText.empty() ? kDefaultCaption : customText);
  StartRoutine(ChangeCanvasGroupAlpha(1.f, fadeTime));
  if (eng::Animator* a = gesturesAnimator.Get()) {
    a->Rebind();
    a->SetTrigger(GetParameter(tutorialPhase));
  }
}

// The text is taken by value because the routine outlives the call; a reference could dangle by
// the time the delay ends.
eng::Routine TutorialManager::ToggleDelay(TutorialPhases tutorialPhase, bool show, float fadeTime, float delay,
                                          std::string customText) {
  co_await eng::WaitSeconds(delay);
  StopAllRoutines();  // this routine included: it ends once the toggle below has started the fade
  ApplyToggle(tutorialPhase, show, fadeTime, customText);
}

eng::Routine TutorialManager::ChangeCanvasGroupAlpha(float target, float time) {
  const float start = Alpha();
  float elapsed = 0.f;
  // Each step blends from the opacity at the start of the fade. From 0.4 to 1 over 0.5 s, 0.25 s
  // in gives 0.4 + 0.6 * 0.5 = 0.7. With a time of zero or less the loop is skipped, which also
  // avoids the division, and the target is set at once.
  while (elapsed < time) {
    elapsed += eng::Time::deltaTime();
    SetAlpha(start + (target - start) * std::clamp(elapsed / time, 0.f, 1.f));
    co_await eng::NextFrame();
  }
  SetAlpha(target);
}

void TutorialManager::SimpleMessage(bool show, const std::string& message, float delay) {
  // OnCreate leaves this animator disabled, so it must be switched on before a trigger is set.
  // This happens at the call, before any delay.
  if (eng::Animator* a = customMessageAnimator.Get()) a->SetEnabled(true);
  if (delay > 0.f) {
    StartRoutine(SimpleMessageDelay(show, delay, message));
    return;
  }
  ApplyMessage(show, message);
}

eng::Routine TutorialManager::SimpleMessageDelay(bool show, float delay, std::string message) {
  co_await eng::WaitSeconds(delay);
  ApplyMessage(show, message);
}

void TutorialManager::ApplyMessage(bool show, const std::string& message) {
  eng::Animator* a = customMessageAnimator.Get();
  if (show) {
    if (eng::TextLabel* text = messageText.Get()) text->SetText(message);
    const eng::GameObject* bg = customMessageParentBG.Get();
    // The text is already replaced at this point. If the box is up, stopping here swaps the words
    // without restarting its show animation.
    if (bg && bg->activeSelf()) return;
    if (a) {
      a->Rebind();
      a->SetTrigger(showMessageHash);
    }
    return;
  }
  if (a) {
    a->Rebind();
    a->SetTrigger(hideMessageHash);
  }
}
