// Builds the PCM of each sound effect from oscillators, noise and envelopes (no files).
#include "platform/audio/EffectSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/Assert.h"

namespace eng {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2.0f * kPi;

// Attack, decay and release of one event. Starts at 0, rises along a raised cosine over
// `attack` seconds, decays exponentially with time constant `decay` seconds, and fades to
// exactly 0 at `length` seconds along a raised cosine over the last `release` seconds.
struct Envelope {
  float length = 0.2f;
  float attack = 0.003f;
  float decay = 0.1f;
  float release = 0.02f;

  float At(float t) const {
    if (t <= 0.0f || t >= length) return 0.0f;
    float a = 1.0f;
    if (attack > 0.0f && t < attack) a = 0.5f - 0.5f * std::cos(kPi * t / attack);
    const float d = std::exp(-std::max(0.0f, t - attack) / decay);
    const float r0 = std::min(release, 0.5f * length);
    float r = 1.0f;
    if (t > length - r0) r = 0.5f + 0.5f * std::cos(kPi * (t - (length - r0)) / r0);
    return a * d * r;
  }
};

// A pitched event: a sine/triangle blend with an optional second and third harmonic,
// gliding exponentially from `freq` towards `freqEnd` with time constant `glide`.
struct Tone {
  float start = 0.0f;  // seconds into the effect
  float freq = 880.0f;
  float freqEnd = 0.0f;  // 0 = no glide
  float glide = 0.03f;
  float triangle = 0.0f;  // 0 = pure sine, 1 = pure triangle
  float harmonic2 = 0.0f;
  float harmonic3 = 0.0f;
  float amp = 1.0f;
  Envelope env;
};

// A noise event, band-limited by a two-pole low-pass and a one-pole high-pass.
struct Noise {
  float start = 0.0f;
  float lowpass = 4000.0f;  // Hz
  float highpass = 0.0f;    // Hz, 0 = none
  float amp = 1.0f;
  std::uint32_t seed = 1;
  Envelope env;
};

class Builder {
 public:
  Builder(int rate, float seconds)
      : rate_(rate), samples_(static_cast<std::size_t>(std::lround(seconds * rate)) + 1, 0.0f) {}

  void Add(const Tone& tone) {
    const float dt = 1.0f / static_cast<float>(rate_);
    const int first = static_cast<int>(std::lround(tone.start * rate_));
    const int count = static_cast<int>(std::lround(tone.env.length * rate_)) + 1;
    ENG_ASSERT(first + count <= Size(), "a tone runs past the end of its effect");
    float phase = 0.0f;  // in cycles, [0, 1)
    for (int n = 0; n < count; ++n) {
      const float t = static_cast<float>(n) * dt;
      float f = tone.freq;
      if (tone.freqEnd > 0.0f) f = tone.freqEnd + (tone.freq - tone.freqEnd) * std::exp(-t / tone.glide);
      const float sine = std::sin(kTwoPi * phase);
      // Triangle in step with the sine: 0 at phase 0, +1 at a quarter, -1 at three quarters.
      const float tri = 1.0f - 4.0f * std::fabs(std::fmod(phase + 0.25f, 1.0f) - 0.5f);
      float s = (1.0f - tone.triangle) * sine + tone.triangle * tri;
      s += tone.harmonic2 * std::sin(2.0f * kTwoPi * phase);
      s += tone.harmonic3 * std::sin(3.0f * kTwoPi * phase);
      samples_[static_cast<std::size_t>(first + n)] += tone.amp * tone.env.At(t) * s;
      phase += f * dt;
      phase -= std::floor(phase);
    }
  }

  void Add(const Noise& noise) {
    const float dt = 1.0f / static_cast<float>(rate_);
    const int first = static_cast<int>(std::lround(noise.start * rate_));
    const int count = static_cast<int>(std::lround(noise.env.length * rate_)) + 1;
    const float lp = 1.0f - std::exp(-kTwoPi * noise.lowpass * dt);
    const float hp = noise.highpass > 0.0f ? 1.0f - std::exp(-kTwoPi * noise.highpass * dt) : 0.0f;
    std::uint32_t state = noise.seed != 0 ? noise.seed : 1u;
    ENG_ASSERT(first + count <= Size(), "a noise burst runs past the end of its effect");
    float lp1 = 0.0f, lp2 = 0.0f, low = 0.0f;
    for (int n = 0; n < count; ++n) {
      state ^= state << 13;
      state ^= state >> 17;
      state ^= state << 5;
      const float white = static_cast<float>(state) * (2.0f / 4294967296.0f) - 1.0f;
      lp1 += lp * (white - lp1);
      lp2 += lp * (lp1 - lp2);
      low += hp * (lp2 - low);
      const float band = noise.highpass > 0.0f ? lp2 - low : lp2;
      const float t = static_cast<float>(n) * dt;
      samples_[static_cast<std::size_t>(first + n)] += noise.amp * noise.env.At(t) * band;
    }
  }

  // Scales the effect so its peak sits at peakDb dBFS, and returns it.
  std::vector<float> Finish(float peakDb) {
    float peak = 0.0f;
    for (float s : samples_) peak = std::max(peak, std::fabs(s));
    if (peak > 0.0f) {
      const float gain = std::pow(10.0f, peakDb / 20.0f) / peak;
      for (float& s : samples_) s *= gain;
    }
    samples_.front() = 0.0f;
    samples_.back() = 0.0f;
    return std::move(samples_);
  }

 private:
  int Size() const { return static_cast<int>(samples_.size()); }

  int rate_;
  std::vector<float> samples_;
};

Envelope Env(float length, float attack, float decay, float release = 0.02f) {
  Envelope e;
  e.length = length;
  e.attack = attack;
  e.decay = decay;
  e.release = release;
  return e;
}

Tone Note(float start, float freq, float length, float decay, float amp, float triangle = 0.0f) {
  Tone t;
  t.start = start;
  t.freq = freq;
  t.amp = amp;
  t.triangle = triangle;
  t.env = Env(length, 0.004f, decay, std::min(0.04f, 0.3f * length));
  return t;
}

Noise Burst(float start, float lowpass, float highpass, float length, float decay, float amp,
            std::uint32_t seed) {
  Noise n;
  n.start = start;
  n.lowpass = lowpass;
  n.highpass = highpass;
  n.amp = amp;
  n.seed = seed;
  n.env = Env(length, 0.0015f, decay, std::min(0.015f, 0.4f * length));
  return n;
}

// A light ceramic clink: three inharmonic partials over a short bright tick.
std::vector<float> PlatePickup(int rate) {
  Builder b(rate, 0.18f);
  b.Add(Note(0.0f, 1850.0f, 0.18f, 0.050f, 1.0f));
  b.Add(Note(0.0f, 3110.0f, 0.14f, 0.032f, 0.45f));
  b.Add(Note(0.0f, 4790.0f, 0.10f, 0.022f, 0.25f));
  b.Add(Burst(0.0f, 7000.0f, 1200.0f, 0.03f, 0.006f, 0.5f, 11u));
  return b.Finish(-8.0f);
}

// A soft clack: dark low-passed noise with a short woody body underneath.
std::vector<float> PlateStack(int rate) {
  Builder b(rate, 0.12f);
  b.Add(Burst(0.0f, 2200.0f, 150.0f, 0.10f, 0.016f, 1.0f, 23u));
  b.Add(Note(0.0f, 640.0f, 0.10f, 0.022f, 0.30f));
  b.Add(Note(0.0f, 1480.0f, 0.06f, 0.012f, 0.15f));
  return b.Finish(-8.0f);
}

// Two rising chime notes (G5 then C6).
std::vector<float> Serve(int rate) {
  Builder b(rate, 0.50f);
  Tone lo = Note(0.0f, 783.99f, 0.22f, 0.09f, 0.8f, 0.3f);
  lo.harmonic2 = 0.15f;
  Tone hi = Note(0.09f, 1046.50f, 0.41f, 0.16f, 1.0f, 0.3f);
  hi.harmonic2 = 0.15f;
  b.Add(lo);
  b.Add(hi);
  return b.Finish(-6.0f);
}

// A bright two-tone ding (B5 then E6), with a little second harmonic for sparkle.
std::vector<float> Coin(int rate) {
  Builder b(rate, 0.50f);
  Tone first = Note(0.0f, 987.77f, 0.10f, 0.06f, 0.8f, 0.15f);
  first.harmonic2 = 0.25f;
  Tone second = Note(0.075f, 1318.51f, 0.425f, 0.14f, 1.0f, 0.15f);
  second.harmonic2 = 0.25f;
  second.harmonic3 = 0.06f;
  b.Add(first);
  b.Add(second);
  return b.Finish(-6.0f);
}

// A drawer-like double click followed by a shimmering major chord (C6 E6 G6 C7).
std::vector<float> CashIn(int rate) {
  Builder b(rate, 0.70f);
  b.Add(Burst(0.0f, 5000.0f, 1200.0f, 0.04f, 0.010f, 1.6f, 37u));
  b.Add(Burst(0.045f, 4000.0f, 900.0f, 0.04f, 0.010f, 1.3f, 41u));
  const float chord[] = {1046.50f, 1318.51f, 1567.98f, 2093.00f};
  const float amps[] = {0.7f, 0.55f, 0.5f, 0.3f};
  for (int i = 0; i < 4; ++i) {
    const float start = 0.07f + 0.012f * static_cast<float>(i);
    Tone t = Note(start, chord[i], 0.70f - start, 0.22f, amps[i], 0.1f);
    b.Add(t);
  }
  return b.Finish(-6.0f);
}

// A rising arpeggio (C5 E5 G5 C6), warm triangle-ish tones that ring into each other.
std::vector<float> Unlock(int rate) {
  Builder b(rate, 0.95f);
  const float notes[] = {523.25f, 659.26f, 783.99f, 1046.50f};
  for (int i = 0; i < 4; ++i) {
    const float start = 0.09f * static_cast<float>(i);
    const bool last = i == 3;
    Tone t = Note(start, notes[i], 0.95f - start, last ? 0.30f : 0.16f, last ? 0.9f : 0.7f, 0.5f);
    t.harmonic2 = 0.1f;
    b.Add(t);
  }
  return b.Finish(-6.0f);
}

// A short upward swoop settling on an A major chord: "done, bought".
std::vector<float> Purchase(int rate) {
  Builder b(rate, 0.55f);
  Tone swoop = Note(0.0f, 587.33f, 0.12f, 0.07f, 0.6f, 0.4f);
  swoop.freqEnd = 880.0f;
  swoop.glide = 0.02f;
  b.Add(swoop);
  const float chord[] = {880.0f, 1108.73f, 1318.51f};
  for (int i = 0; i < 3; ++i) {
    Tone t = Note(0.06f, chord[i], 0.49f, 0.15f, i == 0 ? 0.8f : 0.55f, 0.25f);
    b.Add(t);
  }
  return b.Finish(-6.0f);
}

// A soft pop: a sine falling in pitch over a whisper of noise.
std::vector<float> ButtonTap(int rate) {
  Builder b(rate, 0.08f);
  Tone pop = Note(0.0f, 1100.0f, 0.08f, 0.018f, 1.0f);
  pop.freqEnd = 600.0f;
  pop.glide = 0.012f;
  pop.env = Env(0.08f, 0.002f, 0.018f, 0.02f);
  b.Add(pop);
  b.Add(Burst(0.0f, 4000.0f, 500.0f, 0.02f, 0.004f, 0.25f, 53u));
  return b.Finish(-10.0f);
}

// A tiny dry tick for each typed character.
std::vector<float> TypeTick(int rate) {
  Builder b(rate, 0.035f);
  Noise tick = Burst(0.0f, 7000.0f, 2000.0f, 0.035f, 0.005f, 1.0f, 71u);
  tick.env = Env(0.035f, 0.0008f, 0.005f, 0.01f);
  b.Add(tick);
  Tone body = Note(0.0f, 3200.0f, 0.03f, 0.004f, 0.3f);
  body.env = Env(0.03f, 0.0008f, 0.004f, 0.01f);
  b.Add(body);
  return b.Finish(-14.0f);
}

}  // namespace

std::vector<float> SynthesizeEffect(SoundId id, int sampleRate) {
  switch (id) {
    case SoundId::PlatePickup: return PlatePickup(sampleRate);
    case SoundId::PlateStack: return PlateStack(sampleRate);
    case SoundId::Serve: return Serve(sampleRate);
    case SoundId::Coin: return Coin(sampleRate);
    case SoundId::CashIn: return CashIn(sampleRate);
    case SoundId::Unlock: return Unlock(sampleRate);
    case SoundId::Purchase: return Purchase(sampleRate);
    case SoundId::ButtonTap: return ButtonTap(sampleRate);
    case SoundId::TypeTick: return TypeTick(sampleRate);
  }
  return {};
}

float EffectPitchSpread(SoundId id) {
  switch (id) {
    case SoundId::PlateStack: return 0.06f;
    case SoundId::PlatePickup: return 0.03f;
    case SoundId::TypeTick: return 0.05f;
    default: return 0.0f;
  }
}

}  // namespace eng
