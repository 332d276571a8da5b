// Tests of the synthesised effects: audible, gentle, click-free, repeatable; and their WAV dump.
#include "platform/audio/EffectSynth.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/audio/EffectWav.h"

namespace eng {
namespace {

// Synthesises each effect and measures the raw samples: length, peak, edges, mean and
// repeatability, then checks the WAV file written for one of them. The effect checks are one
// parameterised test, run once per SoundId through an integer range. Levels are in decibels
// relative to a sample value of 1.0, so silence comes out as minus infinity and fails the lower
// bound. The WAV test compares the header and size on disk with a fresh synthesis of the same
// effect.
float PeakDb(const std::vector<float>& s) {
  float peak = 0.0f;
  for (float v : s) peak = std::max(peak, std::fabs(v));
  return 20.0f * std::log10(peak);
}

// Largest magnitude among the first or last `n` samples.
float EdgeMax(const std::vector<float>& s, int n, bool atEnd) {
  float m = 0.0f;
  for (int i = 0; i < n; ++i) {
    // From the end, i = 0 is the last sample. n must not exceed s.size(), or the unsigned
    // subtraction wraps round.
    const std::size_t k = atEnd ? s.size() - 1 - static_cast<std::size_t>(i) : static_cast<std::size_t>(i);
    m = std::max(m, std::fabs(s[k]));
  }
  return m;
}

// The parameter is a SoundId as an int, because Range counts integers. Casting it back relies on
// the ids running from 0 to kSoundCount - 1 without gaps.
class EffectSynthAll : public ::testing::TestWithParam<int> {};

TEST_P(EffectSynthAll, IsAudibleGentleClickFreeAndRepeatable) {
  const SoundId id = static_cast<SoundId>(GetParam());
  const std::vector<float> s = SynthesizeEffect(id, kAudioSampleRate);
  const float seconds = static_cast<float>(s.size()) / kAudioSampleRate;
  EXPECT_GE(seconds, 0.02f);
  EXPECT_LE(seconds, 1.2f);

  const float peak = PeakDb(s);
  // In linear terms the peak must lie between about 0.18 (-15 dB) and 0.53 (-5.5 dB).
  EXPECT_GT(peak, -15.0f) << "too quiet";
  EXPECT_LT(peak, -5.5f) << "too loud";

  EXPECT_EQ(s.front(), 0.0f);
  EXPECT_EQ(s.back(), 0.0f);
  // Onsets ramp up over at least a few samples, and the last millisecond has faded out.
  const float linearPeak = std::pow(10.0f, peak / 20.0f);
  // The edge limits scale with the effect's own peak: at -10 dB (0.316) the first four samples
  // must stay below 0.0063 and the last millisecond below 0.0032.
  EXPECT_LT(EdgeMax(s, 4, false), 0.02f * linearPeak) << "starts with a click";
  EXPECT_LT(EdgeMax(s, kAudioSampleRate / 1000, true), 0.01f * linearPeak) << "ends with a click";

  double sum = 0.0;
  for (float v : s) sum += v;
  EXPECT_LT(std::fabs(sum / static_cast<double>(s.size())), 0.01) << "DC offset";

  // Compares sample for sample, so noise that is not seeded the same way on each call would fail
  // here.
  EXPECT_EQ(SynthesizeEffect(id, kAudioSampleRate), s);
}

// Test names by sound, in SoundId's order.
constexpr const char* kSoundNames[] = {"PlatePickup", "PlateStack", "Serve",     "Coin",    "CashIn",
                                       "Unlock",      "Purchase",   "ButtonTap", "TypeTick"};
// Guards the lookup by sound.param below against reading past the table. It checks the count, not
// the order of the names.
static_assert(std::size(kSoundNames) == kSoundCount, "a sound without a test name");

INSTANTIATE_TEST_SUITE_P(EverySound, EffectSynthAll, ::testing::Range(0, kSoundCount),
                         [](const ::testing::TestParamInfo<int>& sound) {
                           return std::string(kSoundNames[sound.param]);
                         });

// Reads a little-endian value from its highest byte down: 80 BB 00 00 becomes 0xBB80, which is
// 48000. The cast to unsigned char keeps bytes from 0x80 up from being sign-extended over the
// higher bits.
std::uint32_t ReadU32(const std::string& bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  return v;
}

TEST(EffectWav, WritesA16BitMonoFileWithTheEffectsLength) {
  // The process id keeps test runs going on at the same time out of each other's folder.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("restaurant_effect_wav_test-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "coin.wav").string();
  ASSERT_TRUE(WriteEffectWav(SoundId::Coin, path));

  std::ifstream f(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  const std::size_t frames = SynthesizeEffect(SoundId::Coin, kAudioSampleRate).size();
  // 44 header bytes, then two bytes per mono sample. It is an ASSERT because the reads at offsets
  // 24 (sample rate) and 40 (data size) need a full header.
  ASSERT_EQ(bytes.size(), 44 + 2 * frames);
  EXPECT_EQ(bytes.substr(0, 4), "RIFF");
  EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(ReadU32(bytes, 24), static_cast<std::uint32_t>(kAudioSampleRate));
  EXPECT_EQ(ReadU32(bytes, 40), 2 * frames);
  std::filesystem::remove_all(dir);

  // The folder was just removed, so the path has no parent and the write must report failure.
  EXPECT_FALSE(WriteEffectWav(SoundId::Coin, (dir / "missing" / "coin.wav").string()));
}

}  // namespace
}  // namespace eng
