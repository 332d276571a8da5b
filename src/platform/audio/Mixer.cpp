// A fixed pool of voices that play mono sample buffers into an interleaved stereo mix.
#include "platform/audio/Mixer.h"

#include <algorithm>

namespace eng {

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
  slot->gain = std::max(gain, 0.0f);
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
  for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i] * g, -1.0f, 1.0f);
}

void Mixer::StopAll() {
  for (Voice& v : voices_) v.serial = 0;
}

int Mixer::ActiveVoices() const {
  int n = 0;
  for (const Voice& v : voices_) n += v.serial != 0 ? 1 : 0;
  return n;
}

}  // namespace eng
