// A fixed pool of voices that play mono sample buffers into an interleaved stereo mix.
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/SoundId.h"

namespace eng {
namespace {

// Per-frame smoothing of a one-pole follower with a time constant of `seconds`.
float FollowCoefficient(float seconds) {
  return 1.0f - std::exp(-1.0f / (seconds * static_cast<float>(kAudioSampleRate)));
}

// The knee: identity up to the threshold, then a curve with the same slope there that
// bends towards the ceiling and never passes it.
float Knee(float level) {
  constexpr float t = Mixer::kLimitThreshold;
  constexpr float room = Mixer::kLimitCeiling - Mixer::kLimitThreshold;
  if (!(level > t)) return level;
  return t + room * std::tanh((level - t) / room);
}

}  // namespace

void Mixer::Start(const float* samples, int frames, float gain, float pitch) {
  if (samples == nullptr || frames < 1 || !(pitch > 0.0f)) return;
  Voice* slot = &voices_[0];
  for (Voice& v : voices_) {
    if (v.serial == 0) {
      slot = &v;
      break;
    }
    if (v.serial < slot->serial) slot = &v;
  }
  slot->samples = samples;
  slot->frames = frames;
  slot->position = 0.0;
  slot->gain = std::isfinite(gain) && gain > 0.0f ? gain : 0.0f;
  slot->pitch = pitch;
  slot->serial = nextSerial_++;
}

void Mixer::Render(float* out, int frames, float volume) {
  std::fill(out, out + 2 * frames, 0.0f);
  for (Voice& v : voices_) {
    if (v.serial == 0) continue;
    const int lastFrame = v.frames - 1;
    const double last = static_cast<double>(lastFrame);
    for (int i = 0; i < frames && v.position <= last; ++i) {
      const int k = static_cast<int>(v.position);
      float s = v.samples[k];
      if (k < lastFrame) s += (v.samples[k + 1] - s) * static_cast<float>(v.position - k);
      s *= v.gain;
      out[2 * i] += s;
      out[2 * i + 1] += s;
      v.position += v.pitch;
    }
    if (v.position > last) v.serial = 0;
  }
  const float g = volume > 0.0f ? std::min(volume, 1.0f) : 0.0f;  // NaN reads as 0
  const float release = FollowCoefficient(kLimitReleaseSeconds);
  for (int i = 0; i < frames; ++i) {
    float& left = out[2 * i];
    float& right = out[2 * i + 1];
    Limit(left, right, release);
    left *= g;
    right *= g;
  }
}

void Mixer::Limit(float& left, float& right, float release) {
  // The follower jumps up to a new peak at once and lets go along the release, so it is
  // never below the frame it scales: each frame ends at or below Knee(envelope_).
  const float peak = std::max(std::fabs(left), std::fabs(right));
  envelope_ = peak > envelope_ ? peak : envelope_ + (peak - envelope_) * release;
  if (!(envelope_ > kLimitThreshold)) return;
  const float gain = Knee(envelope_) / envelope_;
  left = std::clamp(left * gain, -kLimitCeiling, kLimitCeiling);
  right = std::clamp(right * gain, -kLimitCeiling, kLimitCeiling);
}

float Mixer::LimiterGain() const { return envelope_ > kLimitThreshold ? Knee(envelope_) / envelope_ : 1.0f; }

void Mixer::StopAll() {
  for (Voice& v : voices_) v.serial = 0;
  envelope_ = 0.f;
}

int Mixer::ActiveVoices() const {
  int n = 0;
  for (const Voice& v : voices_) n += v.serial != 0 ? 1 : 0;
  return n;
}

}  // namespace eng
