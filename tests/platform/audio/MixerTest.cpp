// Tests of the voice mixer: sums, gain, pitch, volume, clamping and voice stealing.
#include "platform/audio/Mixer.h"

#include <gtest/gtest.h>

#include <vector>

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
  const std::vector<float> tone = {0.3f, -0.6f, 0.9f, -0.2f};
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

TEST(Mixer, LoudSumsAreClampedToFullScale) {
  const std::vector<float> loud(8, 0.8f);
  Mixer mixer;
  mixer.Start(loud.data(), 8, 1.0f, 1.0f);
  mixer.Start(loud.data(), 8, 1.0f, 1.0f);
  for (float s : Pull(mixer, 8)) EXPECT_EQ(s, 1.0f);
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
