// Rounding of money amounts to the hundred, halves to even.
#include "core/MoneyRounding.h"

#include <cmath>

float RoundToHundred(float value) {
  const float x = value / 100.f;
  float r = std::floor(x);
  const float fraction = x - r;
  if (fraction > 0.5f || (fraction == 0.5f && std::fmod(r, 2.f) != 0.f)) r += 1.f;
  return r * 100.f;
}
