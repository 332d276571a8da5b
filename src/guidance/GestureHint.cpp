// The gesture hint of the first onboarding sequence.
#include "guidance/GestureHint.h"

#include "guidance/OnboardManager.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"

// Watches isInTuto1 each frame and turns its start and end into one call that shows the gesture
// overlay and one that hides it.
void GestureHint::Describe(eng::TypeBuilder<GestureHint>& t) {
  t.Field("phase", &GestureHint::phase)
      .Field("caption", &GestureHint::caption)
      .Field("fadeTime", &GestureHint::fadeTime)
      .Field("hideDelay", &GestureHint::hideDelay);
}

void GestureHint::OnStart() { onboard_ = gameObject().GetComponent<OnboardManager>(); }

void GestureHint::OnFrame() {
  // After the hide call hidden_ stops all further work, so a sequence that starts again shows
  // nothing.
  if (!onboard_ || hidden_) return;
  if (!shown_ && onboard_->isInTuto1) {
    TutorialManager::Instance()->ToggleGestureTutorial(phase, true, fadeTime, 0.f, caption);
    shown_ = true;
  } else if (shown_ && !onboard_->isInTuto1) {
    TutorialManager::Instance()->ToggleGestureTutorial(phase, false, fadeTime, hideDelay, "");
    hidden_ = true;
  }
}
