// A small seeded random source for particle emission, so a run with the same seed repeats.
#pragma once

#include <cstdint>

namespace eng {

// xorshift32. Each particle system (or each caller) owns one, seeded explicitly; it shares
// no state with the game's main generator, so effects never shift gameplay randomness.
class ParticleRandom {
 public:
  explicit ParticleRandom(std::uint32_t seed = 0x2545f491u) : state_(seed != 0 ? seed : 1u) {}

  // Uniform in [0, 1).
  float Next01() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ >> 8) * (1.0f / 16777216.0f);
  }

  // Uniform in [min, max); min when max <= min.
  float Range(float min, float max) { return max > min ? min + (max - min) * Next01() : min; }

 private:
  std::uint32_t state_;
};

}  // namespace eng
