// A fixed pool of voices that play mono sample buffers into an interleaved stereo mix.
#pragma once

#include <array>
#include <cstdint>

namespace eng {

// The mixer knows nothing about devices or threads: whoever owns it serialises Start and
// Render (the audio service does so with the device lock).
class Mixer {
 public:
  static constexpr int kMaxVoices = 16;

  // The limiter on the summed voices. A mix whose peaks stay at or below kLimitThreshold
  // (about -2 dBFS) passes unchanged; a louder one is turned down along a soft knee so that
  // its peaks approach kLimitCeiling and never pass it, however many voices overlap. The
  // gain follows the peak level of the mix: down at once when a louder peak arrives, back
  // up with the time constant kLimitReleaseSeconds, so a burst is turned down as a whole
  // (no wave-by-wave flattening, no pumping between its notes).
  static constexpr float kLimitThreshold = 0.8f;
  static constexpr float kLimitCeiling = 0.97f;
  static constexpr float kLimitReleaseSeconds = 0.15f;

  // Starts a voice on samples[0, frames) (mono, borrowed: the buffer must outlive the
  // voice). gain >= 0 scales the voice (a negative or non-finite gain plays silent); pitch > 0 is the playback speed (2 = an octave up,
  // shorter). When every voice is busy the one started longest ago is replaced.
  void Start(const float* samples, int frames, float gain, float pitch);

  // Mixes the next `frames` frames of all voices into out (2 * frames floats, left and
  // right interleaved, overwritten), through the limiter, then scaled by volume in [0, 1];
  // every sample lies within [-kLimitCeiling, kLimitCeiling]. A volume of 0 writes exact zeros. Voices that
  // reach their end are freed.
  void Render(float* out, int frames, float volume);

  // Ends every voice at once and lets go of the limiter's gain reduction.
  void StopAll();

  // The limiter's gain on the latest frame: 1 = untouched, smaller = turned down.
  float LimiterGain() const;

  // Voices currently playing.
  int ActiveVoices() const;

 private:
  struct Voice {
    const float* samples = nullptr;
    int frames = 0;
    double position = 0.0;  // in source frames
    float gain = 1.0f;
    float pitch = 1.0f;
    std::uint64_t serial = 0;  // start order; 0 = free
  };
  // Applies the limiter to one frame of the sum, in place; release is the follower's
  // per-frame smoothing factor on the way down.
  void Limit(float& left, float& right, float release);

  std::array<Voice, kMaxVoices> voices_{};
  std::uint64_t nextSerial_ = 1;
  float envelope_ = 0.f;  // peak level of the sum, following it with the attack and release
};

}  // namespace eng
