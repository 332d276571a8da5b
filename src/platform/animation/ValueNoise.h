// Smooth one-dimensional value noise with octaves, for camera shake and idle wobble.
#pragma once

#include <cstdint>

namespace eng {

// A smooth function of t in [-1, 1] (continuous value and slope): random values at whole
// numbers of t blended with a quintic curve, summed over `octaves` (each twice as fast and
// half as strong, normalised). Different channels give unrelated curves; the same inputs
// always give the same value.
float ValueNoise(float t, uint32_t channel, int octaves = 1);

}  // namespace eng
