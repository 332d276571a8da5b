// Shows the gesture overlay's demonstration while the first onboarding sequence runs.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "guidance/TutorialManager.h"
#include "platform/Component.h"
#include "platform/EnumInfo.h"
#include "platform/Object.h"
#include "platform/RegistryFwd.h"

class OnboardManager;

// Watches the OnboardManager on its own object: when the first sequence starts, the overlay
// fades in with `phase` and `caption`; when it ends, the overlay fades out after hideDelay
// seconds, so the demonstration is still up when the player gets control back. Shown at
// most once per run; a returning player, whose first sequence is done, never sees it.
class GestureHint : public eng::Component {
 public:
  static void Describe(eng::TypeBuilder<GestureHint>& t);

  TutorialPhases phase = TutorialPhases::SWIPE_RIGHT;
  std::string caption = "drag to move";
  float fadeTime = 0.3f;
  float hideDelay = 1.5f;

  void OnStart() override;
  void OnFrame() override;

 private:
  eng::Ref<OnboardManager> onboard_;
  bool shown_ = false;
  bool hidden_ = false;
};

template <>
const std::vector<std::pair<std::string, TutorialPhases>>& eng::EnumInfo<TutorialPhases>::Values();
