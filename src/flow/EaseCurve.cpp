// An authored easing curve: keys of (elapsed fraction, interpolation fraction), eased between.
#include "flow/EaseCurve.h"

float EaseCurve::Evaluate(float t) const {
  if (keys.empty()) return t;
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  size_t i = 1;
  while (i < keys.size() && keys[i].time < t) ++i;
  const EaseCurveKey& a = keys[i - 1];
  const EaseCurveKey& b = keys[i];
  const float span = b.time - a.time;
  float u = span > 0.f ? (t - a.time) / span : 1.f;
  if (smooth) u = u * u * (3.f - 2.f * u);
  return a.value + (b.value - a.value) * u;
}
