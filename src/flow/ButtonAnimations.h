// Shared press, release and idle-pulse settings of the game's buttons.
#pragma once

#include <cstdint>

#include "flow/EaseCurve.h"
#include "platform/DataAsset.h"
#include "platform/Easing.h"
#include "platform/RegistryFwd.h"

// Which way a press scales a button: Increase to rest x animStrength, Decrease to rest / animStrength.
enum class ScaleWay : int32_t { Decrease = 0, Increase = 1 };

class ButtonAnimations : public eng::DataAsset {
 public:
  static void Describe(eng::TypeBuilder<ButtonAnimations>& t);

  float animStrength = 1.1f;  // scale factor of the press and of the pulse (> 0)
  bool inputAnim = true;      // play the press and release animations
  float downAnimDuration = 0.1f;
  ScaleWay scaleWay = ScaleWay::Increase;
  eng::Ease downEaseType = eng::Ease::OutQuad;
  float upAnimDuration = 0.1f;
  eng::Ease upEaseType = eng::Ease::OutQuad;
  bool loopAnim = true;  // kept with the settings; the idle pulse runs whenever the asset is set
  // One idle pulse: small, big, small again unless authored otherwise.
  EaseCurve loopCurve{{{0.f, 0.f}, {0.5f, 1.f}, {1.f, 0.f}}, true};
  float duration = 1.f;  // seconds of one idle pulse
  float interval = 1.f;  // seconds of wait before each idle pulse
};
