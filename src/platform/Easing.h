// Easing curves: maps of elapsed fraction to interpolation fraction, used by the tweens.
#pragma once

namespace eng {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

// The easing of a tween that sets none.
constexpr Ease kDefaultEase = Ease::OutQuad;
// Default overshoot of the back curves (about 10 % past the end) and amplitude of the
// elastic curves.
constexpr float kDefaultOvershoot = 1.70158f;

// The eased fraction for elapsed fraction t (clamped to [0, 1]); every curve gives exactly
// 0 at t = 0 and exactly 1 at t = 1. Back curves use overshootOrAmplitude as their
// overshoot. Elastic curves use it as their amplitude (values below 1 act as 1) and
// `period` as the length of one oscillation in units of the duration (0 = the curve's
// default: 0.3, or 0.45 for in-out).
float Evaluate(Ease ease, float t, float overshootOrAmplitude = kDefaultOvershoot, float period = 0.f);

}  // namespace eng
