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

  // Starts a voice on samples[0, frames) (mono, borrowed: the buffer must outlive the
  // voice). gain >= 0 scales the voice; pitch > 0 is the playback speed (2 = an octave up,
  // shorter). When every voice is busy the one started longest ago is replaced.
  void Start(const float* samples, int frames, float gain, float pitch);

  // Mixes the next `frames` frames of all voices into out (2 * frames floats, left and
  // right interleaved, overwritten), scaled by volume in [0, 1] and clamped to [-1, 1].
  // A volume of 0 writes exact zeros. Voices that reach their end are freed.
  void Render(float* out, int frames, float volume);

  // Ends every voice at once.
  void StopAll();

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
  std::array<Voice, kMaxVoices> voices_{};
  std::uint64_t nextSerial_ = 1;
};

}  // namespace eng
