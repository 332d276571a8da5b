// The easing curves.
#include "platform/Easing.h"

#include <cmath>

namespace eng {
namespace {

// Turns an elapsed fraction into an eased one. Evaluate settles both ends itself, so the formulas
// only see t strictly between 0 and 1. The power, bounce and elastic curves share the helpers
// below, and most in-out curves join a half-size in shape to a half-size out shape at t = 0.5.
// Nothing is stored between calls.
constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2.f * kPi;

float PowIn(float t, int n) {
  float r = 1.f;
  for (int i = 0; i < n; ++i) r *= t;
  return r;
}
// The in curve mirrored in both axes: t = 0.5 with n = 2 gives 1 - 0.25 = 0.75.
float PowOut(float t, int n) { return 1.f - PowIn(1.f - t, n); }
// With n = 2, t = 0.25 gives 0.25 * 0.5 = 0.125 and t = 0.75 gives 1 - 0.125 = 0.875.
float PowInOut(float t, int n) {
  if (t < 0.5f) return PowIn(2.f * t, n) * 0.5f;
  return 1.f - PowIn(2.f - 2.f * t, n) * 0.5f;
}

// Four pieces of one parabola. k is d squared, so the first piece reaches 1 at t = 1 / d. The
// others are centred on 1.5 / d, 2.25 / d and 2.625 / d, where they dip to 0.75, 0.9375 and
// 0.984375, and neighbours meet at 1.
float OutBounce(float t) {
  constexpr float k = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.f / d) return k * t * t;
  if (t < 2.f / d) {
    t -= 1.5f / d;
    return k * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return k * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return k * t * t + 0.984375f;
}
float InBounce(float t) { return 1.f - OutBounce(1.f - t); }

// Amplitude a (at least 1) and phase shift s of an elastic curve with period p.
void ElasticShape(float amplitude, float p, float& a, float& s) {
  // asin(1 / a) has no value for a below 1. At a = 1 it is pi / 2, which makes s = p / 4.
  if (amplitude < 1.f) {
    a = 1.f;
    s = p / 4.f;
  } else {
    a = amplitude;
    // This s makes a * sin(s * kTwoPi / p) equal 1, so the out shape starts at 0.
    s = p / kTwoPi * std::asin(1.f / a);
  }
}

// The in-elastic shape: a sine of rising amplitude that is 0 at u = 0 and a at u = 1.
float ElasticIn(float u, float a, float s, float p) {
  const float v = u - 1.f;
  return -(a * std::exp2(10.f * v) * std::sin((v - s) * kTwoPi / p));
}
// The out-elastic shape: 0 at u = 0, then a decaying sine around 1.
float ElasticOut(float u, float a, float s, float p) {
  return a * std::exp2(-10.f * u) * std::sin((u - s) * kTwoPi / p) + 1.f;
}

}  // namespace

float Evaluate(Ease ease, float t, float amp, float period) {
  // Computed, InExpo would start at 2^-10, about 0.001, so the ends are returned as constants.
  if (!(t > 0.f)) return 0.f;  // also maps NaN to the start
  if (t >= 1.f) return 1.f;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.f - std::cos(t * kPi * 0.5f);
    case Ease::OutSine: return std::sin(t * kPi * 0.5f);
    case Ease::InOutSine: return 0.5f * (1.f - std::cos(kPi * t));
    case Ease::InQuad: return PowIn(t, 2);
    case Ease::OutQuad: return PowOut(t, 2);
    case Ease::InOutQuad: return PowInOut(t, 2);
    case Ease::InCubic: return PowIn(t, 3);
    case Ease::OutCubic: return PowOut(t, 3);
    case Ease::InOutCubic: return PowInOut(t, 3);
    case Ease::InQuart: return PowIn(t, 4);
    case Ease::OutQuart: return PowOut(t, 4);
    case Ease::InOutQuart: return PowInOut(t, 4);
    case Ease::InQuint: return PowIn(t, 5);
    case Ease::OutQuint: return PowOut(t, 5);
    case Ease::InOutQuint: return PowInOut(t, 5);
    case Ease::InExpo: return std::exp2(10.f * (t - 1.f));
    case Ease::OutExpo: return 1.f - std::exp2(-10.f * t);
    case Ease::InOutExpo:
      if (t < 0.5f) return 0.5f * std::exp2(20.f * t - 10.f);
      return 1.f - 0.5f * std::exp2(10.f - 20.f * t);
    case Ease::InCirc: return 1.f - std::sqrt(1.f - t * t);
    case Ease::OutCirc: return std::sqrt(1.f - (t - 1.f) * (t - 1.f));
    case Ease::InOutCirc:
      if (t < 0.5f) return 0.5f * (1.f - std::sqrt(1.f - 4.f * t * t));
      return 0.5f * (std::sqrt(1.f - (2.f * t - 2.f) * (2.f * t - 2.f)) + 1.f);
    // Negative until t passes amp / (amp + 1), about 0.63 for the default overshoot.
    case Ease::InBack: return t * t * ((amp + 1.f) * t - amp);
    case Ease::OutBack: {
      const float u = t - 1.f;
      return u * u * ((amp + 1.f) * u + amp) + 1.f;
    }
    case Ease::InOutBack: {
      const float s = amp * 1.525f;
      const float u = 2.f * t;
      if (u < 1.f) return 0.5f * (u * u * ((s + 1.f) * u - s));
      const float v = u - 2.f;
      return 0.5f * (v * v * ((s + 1.f) * v + s) + 2.f);
    }
    case Ease::InElastic: {
      // p is a divisor in the shapes, so a zero or negative period takes the default.
      const float p = period > 0.f ? period : 0.3f;
      float a, s;
      ElasticShape(amp, p, a, s);
      return ElasticIn(t, a, s, p);
    }
    case Ease::OutElastic: {
      const float p = period > 0.f ? period : 0.3f;
      float a, s;
      ElasticShape(amp, p, a, s);
      return ElasticOut(t, a, s, p);
    }
    case Ease::InOutElastic: {
      const float p = period > 0.f ? period : 0.45f;
      float a, s;
      ElasticShape(amp, p, a, s);
      if (t < 0.5f) return 0.5f * ElasticIn(2.f * t, a, s, p);
      return 0.5f * (ElasticOut(2.f * t - 1.f, a, s, p) + 1.f);
    }
    case Ease::InBounce: return InBounce(t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
      if (t < 0.5f) return 0.5f * InBounce(2.f * t);
      return 0.5f * OutBounce(2.f * t - 1.f) + 0.5f;
  }
  // Reached only by a value outside the enumeration, which then acts as Linear.
  return t;
}

}  // namespace eng
