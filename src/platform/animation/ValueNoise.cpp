// Hashed lattice value noise.
#include "platform/animation/ValueNoise.h"

#include <cmath>

namespace eng {
namespace {

// Hashes whole-number positions into fixed random values and blends between neighbours, then sums
// octaves of the result. No state is kept, so calls are repeatable in any order.
float Lattice(int32_t i, uint32_t channel) {
  uint32_t h = static_cast<uint32_t>(i) * 0x27d4eb2du ^ (channel + 0x9e3779b9u) * 0x85ebca6bu;
  h ^= h >> 15;
  h *= 0x2c1b3c6du;
  h ^= h >> 12;
  h *= 0x297a2d39u;
  h ^= h >> 15;
  return static_cast<float>(h >> 8) * (2.f / 16777215.f) - 1.f;
}

float Octave(float t, uint32_t channel) {
  const float f = std::floor(t);
  const float u = t - f;
  // The quintic has zero slope at u = 0 and u = 1, so adjoining cells meet without a kink.
  const float s = u * u * u * (u * (u * 6.f - 15.f) + 10.f);
  const int32_t i = static_cast<int32_t>(f);
  const float a = Lattice(i, channel), b = Lattice(i + 1, channel);
  return a + (b - a) * s;
}

}  // namespace

float ValueNoise(float t, uint32_t channel, int octaves) {
  if (octaves < 1) octaves = 1;
  float sum = 0.f, amplitude = 1.f, norm = 0.f, frequency = 1.f;
  for (int o = 0; o < octaves; ++o) {
    sum += amplitude * Octave(t * frequency + 17.31f * static_cast<float>(o), channel * 31u + static_cast<uint32_t>(o));
    norm += amplitude;
    amplitude *= 0.5f;
    frequency *= 2.f;
  }
  // Two octaves have norm 1.5, which brings the sum back into [-1, 1].
  return sum / norm;
}

}  // namespace eng
