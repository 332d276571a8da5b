// The game's seeded random generator. The same seed gives the same sequence on every
// platform (no standard-library distributions are used).
#pragma once

#include <cstdint>

#include <glm/glm.hpp>

namespace eng {

class Random {
 public:
  static void Seed(uint64_t seed);
  // Uniform in [min, max], both inclusive.
  static float Range(float min, float max);
  // Uniform integer in [min, max) (max exclusive); min when max <= min.
  static int Range(int min, int max);
  // Uniform in [0, 1].
  static float value();
  // Uniform inside the unit sphere.
  static glm::vec3 insideUnitSphere();
  static glm::vec2 insideUnitCircle();
  static uint64_t NextBits();
};

}  // namespace eng
