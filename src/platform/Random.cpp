// The seeded random generator (xoshiro256** seeded through splitmix64).
#include "platform/Random.h"

#include <cmath>

namespace eng {
namespace {
// Holds the generator's four state words, shared by all callers, and derives floats, integers and
// points from them. Each draw goes through NextBits, so one extra draw anywhere shifts all later
// results. The nonzero starting words make it usable before Seed; an all-zero state would yield
// zeros forever. Nothing here is locked.
uint64_t g_state[4] = {0x9E3779B97F4A7C15ull, 0xBF58476D1CE4E5B9ull, 0x94D049BB133111EBull, 0x2545F4914F6CDD1Dull};

// k must be from 1 to 63: at 0 the right shift would be by 64, which is undefined.
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
}  // namespace

void Random::Seed(uint64_t seed) {
  // SplitMix advances the local copy of seed on each pass, so the four words differ and cannot all
  // be zero, even for seed 0.
  for (uint64_t& s : g_state) s = SplitMix(seed);
}

uint64_t Random::NextBits() {
  // The result comes from the state before this step; the lines below prepare the next draw, and
  // their order matters because each uses words already changed.
  const uint64_t result = Rotl(g_state[1] * 5, 7) * 9;
  const uint64_t t = g_state[1] << 17;
  g_state[2] ^= g_state[0];
  g_state[3] ^= g_state[1];
  g_state[1] ^= g_state[2];
  g_state[0] ^= g_state[3];
  g_state[2] ^= t;
  g_state[3] = Rotl(g_state[3], 45);
  return result;
}

float Random::value() {
  // 24 random bits over [0, 2^24], so both ends are reachable.
  const uint64_t r = NextBits() >> 40;
  const uint64_t v = r % ((1u << 24) + 1);
  return static_cast<float>(v) / static_cast<float>(1u << 24);
}

float Random::Range(float min, float max) { return min + (max - min) * value(); }

int Random::Range(int min, int max) {
  // Returns without drawing, so an empty range leaves the sequence where it was.
  if (max <= min) return min;
  // Widened to 64 bits because max - min can overflow int. For Range(3, 7) the span is 4, the
  // remainder is 0 to 3 and the result 3 to 6.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  return static_cast<int>(min + static_cast<int64_t>(NextBits() % span));
}

glm::vec3 Random::insideUnitSphere() {
  // Points of the enclosing cube that miss the sphere are drawn again, which avoids crowding at
  // the centre. About 52% are accepted, so the number of draws per call varies.
  for (;;) {
    glm::vec3 p(Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f));
    if (glm::dot(p, p) <= 1.f) return p;
  }
}

glm::vec2 Random::insideUnitCircle() {
  for (;;) {
    glm::vec2 p(Range(-1.f, 1.f), Range(-1.f, 1.f));
    if (glm::dot(p, p) <= 1.f) return p;
  }
}

}  // namespace eng
