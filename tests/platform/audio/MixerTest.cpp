// Tests of the voice mixer: sums, gain, pitch, volume, the limiter and voice stealing.
#include "platform/audio/Mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/EffectSynth.h"

namespace eng {
namespace {

// Mixes `frames` frames and returns the left channel (the right one is checked equal).
std::vector<float> Pull(Mixer& mixer, int frames, float volume = 1.0f) {
  std::vector<float> stereo(static_cast<std::size_t>(2 * frames), 123.0f);
  mixer.Render(stereo.data(), frames, volume);
  std::vector<float> left;
  for (int i = 0; i < frames; ++i) {
    EXPECT_EQ(stereo[static_cast<std::size_t>(2 * i)], stereo[static_cast<std::size_t>(2 * i + 1)]);
    left.push_back(stereo[static_cast<std::size_t>(2 * i)]);
  }
  return left;
}

TEST(Mixer, VoiceOfNFramesPlaysExactlyNFramesThenFrees) {
  const std::vector<float> ramp = {0.1f, 0.2f, 0.3f, 0.4f};
  Mixer mixer;
  mixer.Start(ramp.data(), 4, 1.0f, 1.0f);
  const std::vector<float> out = Pull(mixer, 6);
  EXPECT_EQ(out, (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f, 0.0f, 0.0f}));
  EXPECT_EQ(mixer.ActiveVoices(), 0);
}

TEST(Mixer, TwoVoicesSumWithTheirGains) {
  const std::vector<float> a(64, 0.25f), b(64, 0.5f);
  Mixer mixer;
  mixer.Start(a.data(), 64, 1.0f, 1.0f);
  mixer.Start(b.data(), 64, 0.5f, 1.0f);
  EXPECT_EQ(mixer.ActiveVoices(), 2);
  for (float s : Pull(mixer, 32)) EXPECT_FLOAT_EQ(s, 0.5f);
}

TEST(Mixer, PitchTwoPlaysAnOctaveUpInHalfTheFramesWithInterpolation) {
  const std::vector<float> ramp = {0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f};
  Mixer mixer;
  mixer.Start(ramp.data(), 9, 1.0f, 2.0f);
  const std::vector<float> out = Pull(mixer, 6);
  const float expected[] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 0.0f};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(out[static_cast<std::size_t>(i)], expected[i], 1e-6f) << i;

  mixer.Start(ramp.data(), 9, 1.0f, 0.5f);
  const std::vector<float> slow = Pull(mixer, 3);
  EXPECT_NEAR(slow[1], 0.05f, 1e-6f);  // halfway between the first two samples
}

TEST(Mixer, VolumeScalesTheWholeMixAndZeroIsExactSilence) {
  const std::vector<float> tone = {0.3f, -0.6f, Mixer::kLimitThreshold, -0.2f};  // under the limiter
  struct Case {
    float volume;
    float scale;
  };
  for (const Case c : {Case{1.0f, 1.0f}, Case{0.5f, 0.5f}, Case{0.0f, 0.0f}, Case{-1.0f, 0.0f},
                       Case{2.0f, 1.0f}}) {
    Mixer mixer;
    mixer.Start(tone.data(), 4, 1.0f, 1.0f);
    const std::vector<float> out = Pull(mixer, 4, c.volume);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(out[static_cast<std::size_t>(i)], tone[static_cast<std::size_t>(i)] * c.scale)
          << "volume " << c.volume << " frame " << i;
    }
  }
}

TEST(Mixer, LoudSumsAreTurnedDownBelowFullScale) {
  const std::vector<float> loud(64, 0.8f);
  Mixer mixer;
  mixer.Start(loud.data(), 64, 1.0f, 1.0f);
  mixer.Start(loud.data(), 64, 1.0f, 1.0f);
  for (float s : Pull(mixer, 64)) {
    EXPECT_GT(s, Mixer::kLimitThreshold);
    EXPECT_LE(s, Mixer::kLimitCeiling);
  }
  EXPECT_LT(mixer.LimiterGain(), 1.0f);
}

// Frames of out whose magnitude is at least `level`, and the longest run of them.
struct Loud {
  int count = 0;
  int longestRun = 0;
};
Loud CountAtLeast(const std::vector<float>& out, float level) {
  Loud l;
  int run = 0;
  for (float s : out) {
    run = std::fabs(s) >= level ? run + 1 : 0;
    l.count += run > 0 ? 1 : 0;
    l.longestRun = std::max(l.longestRun, run);
  }
  return l;
}

TEST(Mixer, FortyOverlappingCoinsStayBelowFullScale) {
  const std::vector<float> coin = SynthesizeEffect(SoundId::Coin, kAudioSampleRate);
  const int coinFrames = static_cast<int>(coin.size());
  struct Case {
    const char* burst;
    int framesApart;  // between two starts
  };
  for (const Case c : {Case{"all at once", 0}, Case{"a note every 5 ms", 240}, Case{"a note every 25 ms", 1200}}) {
    Mixer mixer;
    std::vector<float> out;
    for (int k = 0; k < 40; ++k) {
      mixer.Start(coin.data(), coinFrames, 1.0f, 1.0f + 0.01f * static_cast<float>(k % 5));
      if (c.framesApart > 0) {
        const std::vector<float> part = Pull(mixer, c.framesApart);
        out.insert(out.end(), part.begin(), part.end());
      }
    }
    const std::vector<float> tail = Pull(mixer, kAudioSampleRate);
    out.insert(out.end(), tail.begin(), tail.end());
    const Loud clipped = CountAtLeast(out, 0.999f);
    EXPECT_EQ(clipped.count, 0) << c.burst << ": longest run " << clipped.longestRun;
    float peak = 0.0f;
    for (float s : out) peak = std::max(peak, std::fabs(s));
    EXPECT_LE(peak, Mixer::kLimitCeiling) << c.burst;
    EXPECT_GT(peak, Mixer::kLimitThreshold) << c.burst << ": a burst still sounds loud";
  }
}

TEST(Mixer, AQuietSoundPassesUnchangedAlsoAfterALoudBurstHasFaded) {
  const std::vector<float> coin = SynthesizeEffect(SoundId::Coin, kAudioSampleRate);
  const int coinFrames = static_cast<int>(coin.size());
  Mixer mixer;
  mixer.Start(coin.data(), coinFrames, 1.0f, 1.0f);
  const std::vector<float> alone = Pull(mixer, coinFrames);
  for (int i = 0; i < coinFrames; ++i) ASSERT_EQ(alone[static_cast<std::size_t>(i)], coin[static_cast<std::size_t>(i)]) << i;
  EXPECT_EQ(mixer.LimiterGain(), 1.0f);

  for (int k = 0; k < 12; ++k) mixer.Start(coin.data(), coinFrames, 1.0f, 1.0f);
  Pull(mixer, kAudioSampleRate / 10);
  EXPECT_LT(mixer.LimiterGain(), 0.5f) << "twelve coins at once are turned down";
  Pull(mixer, coinFrames);
  Pull(mixer, kAudioSampleRate / 2);  // half a second of silence: the gain has come back
  mixer.Start(coin.data(), coinFrames, 1.0f, 1.0f);
  const std::vector<float> after = Pull(mixer, coinFrames);
  for (int i = 0; i < coinFrames; ++i) ASSERT_EQ(after[static_cast<std::size_t>(i)], coin[static_cast<std::size_t>(i)]) << i;
}

TEST(Mixer, ASteadyLoudToneIsTurnedDownEvenlyNotFlattened) {
  // Sixteen voices of a 440 Hz sine at half scale: the sum peaks at 8. A clipper or a
  // waveshaper would scale the crests and the slopes differently; the limiter's gain is the
  // same along each wave and holds steady from wave to wave.
  std::vector<float> sine(static_cast<std::size_t>(kAudioSampleRate));
  for (std::size_t i = 0; i < sine.size(); ++i)
    sine[i] = 0.5f * std::sin(6.2831853f * 440.0f * static_cast<float>(i) / static_cast<float>(kAudioSampleRate));
  Mixer mixer;
  for (int k = 0; k < Mixer::kMaxVoices; ++k) mixer.Start(sine.data(), kAudioSampleRate, 1.0f, 1.0f);
  const std::vector<float> out = Pull(mixer, kAudioSampleRate / 2);
  float lo = 1e9f, hi = 0.0f;
  for (std::size_t i = static_cast<std::size_t>(kAudioSampleRate / 20); i < out.size(); ++i) {
    const float in = 16.0f * sine[i];
    if (std::fabs(in) < 1.0f) continue;  // ratios near the zero crossings say little
    const float gain = out[i] / in;
    lo = std::min(lo, gain);
    hi = std::max(hi, gain);
  }
  EXPECT_GT(lo, 0.0f);
  EXPECT_LT(hi / lo, 1.05f) << "gain from " << lo << " to " << hi;
  EXPECT_NEAR(hi * 8.0f, Mixer::kLimitCeiling, 0.03f) << "the crests sit just under the ceiling";
}

TEST(Mixer, AFullPoolReplacesTheOldestVoiceButFillsAFreedSlotFirst) {
  // Voice i holds the constant (i + 1) / 512, so the mix tells which voices are playing.
  std::vector<std::vector<float>> dc;
  for (int i = 0; i < Mixer::kMaxVoices; ++i) dc.emplace_back(1000, static_cast<float>(i + 1) / 512.0f);
  Mixer mixer;
  for (const auto& d : dc) mixer.Start(d.data(), 1000, 1.0f, 1.0f);
  EXPECT_EQ(Pull(mixer, 1)[0], 136.0f / 512.0f);  // 1 + 2 + ... + 16

  const std::vector<float> newcomer(1000, 64.0f / 512.0f);
  mixer.Start(newcomer.data(), 1000, 1.0f, 1.0f);
  EXPECT_EQ(mixer.ActiveVoices(), Mixer::kMaxVoices);
  EXPECT_EQ(Pull(mixer, 1)[0], (136.0f - 1.0f + 64.0f) / 512.0f);  // the first voice is gone

  mixer.Start(newcomer.data(), 1000, 1.0f, 1.0f);
  EXPECT_EQ(Pull(mixer, 1)[0], (136.0f - 1.0f - 2.0f + 128.0f) / 512.0f);  // then the second

  // A short voice that ends frees its slot; the next start takes it and steals nothing.
  Mixer fresh;
  const std::vector<float> blip(2, 1.0f / 512.0f);
  fresh.Start(blip.data(), 2, 1.0f, 1.0f);
  for (int i = 1; i < Mixer::kMaxVoices; ++i) fresh.Start(dc[static_cast<std::size_t>(i)].data(), 1000, 1.0f, 1.0f);
  Pull(fresh, 2);
  EXPECT_EQ(fresh.ActiveVoices(), Mixer::kMaxVoices - 1);
  fresh.Start(newcomer.data(), 1000, 1.0f, 1.0f);
  EXPECT_EQ(Pull(fresh, 1)[0], (136.0f - 1.0f + 64.0f) / 512.0f);
}

TEST(Mixer, RejectsEmptyBuffersAndNonPositivePitch) {
  const std::vector<float> one(4, 0.5f);
  Mixer mixer;
  mixer.Start(nullptr, 4, 1.0f, 1.0f);
  mixer.Start(one.data(), 0, 1.0f, 1.0f);
  mixer.Start(one.data(), 4, 1.0f, 0.0f);
  mixer.Start(one.data(), 4, 1.0f, -1.0f);
  EXPECT_EQ(mixer.ActiveVoices(), 0);
}

}  // namespace
}  // namespace eng
