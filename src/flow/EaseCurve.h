// An authored easing curve: keys of (elapsed fraction, interpolation fraction), eased between.
#pragma once

#include <vector>

#include "platform/Registry.h"

struct EaseCurveKey {
  float time = 0.f;   // elapsed fraction, usually 0..1
  float value = 0.f;  // interpolation fraction at that time

  static void Describe(eng::TypeBuilder<EaseCurveKey>& t) {
    t.Field("time", &EaseCurveKey::time).Field("value", &EaseCurveKey::value);
  }
};

// Keys are kept in increasing time. Between two keys the value eases in and out (zero slope
// at every key) or, with smooth off, runs straight; before the first key and after the last
// it holds their values. A curve without keys is the identity.
struct EaseCurve {
  std::vector<EaseCurveKey> keys;
  bool smooth = true;

  float Evaluate(float t) const;

  static void Describe(eng::TypeBuilder<EaseCurve>& t) {
    t.Field("keys", &EaseCurve::keys).Field("smooth", &EaseCurve::smooth);
  }
};
