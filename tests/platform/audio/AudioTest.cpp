// Tests of the sound service: playing through the mixer, the global volume, devices.
#include "platform/audio/Audio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Services.h"

namespace eng {
namespace {

// These tests drive the static sound service, for the most part headless, where time passes for
// the voices by the frames a test pulls through RenderMixToBuffer. A test starts effects with
// Play, pulls a stretch of interleaved stereo and compares samples or the count of active voices.
// Service and volume settings are shared static state, so the fixture initialises and resets them
// around each of its tests. The plain AudioService tests do without the fixture, to see the
// service before Init and with drivers chosen through the environment.
constexpr int kFrames = 4800;  // 0.1 s

// The buffer starts at 9.0, so samples the renderer failed to write show up as a peak of 9 and
// cannot pass for silence.
std::vector<float> Mix(int frames = kFrames) {
  std::vector<float> out(static_cast<std::size_t>(2 * frames), 9.0f);
  Audio::RenderMixToBuffer(out.data(), frames);
  return out;
}

// The first `frames` frames of whatever is playing now, then silence again.
std::vector<float> MixAndStop(int frames = kFrames) {
  std::vector<float> out = Mix(frames);
  Audio::StopAll();
  return out;
}

float Peak(const std::vector<float>& s) {
  float p = 0.0f;
  for (float v : s) p = std::max(p, std::fabs(v));
  return p;
}

// A headless service: no device, the test pulls the mix itself.
class AudioHeadless : public ::testing::Test {
 protected:
  // Settings are reset before Init and again after Shutdown, so a volume set in one test does not
  // reach the next.
  void SetUp() override {
    AudioSettings::ResetForTests();
    AudioDef def;
    def.openDevice = false;
    ASSERT_TRUE(Audio::Init(def));
  }
  void TearDown() override {
    Audio::Shutdown();
    AudioSettings::ResetForTests();
  }
};

TEST_F(AudioHeadless, PlaysWithoutADeviceAndBothChannelsMatch) {
  EXPECT_FALSE(Audio::HasDevice());
  Audio::Play(SoundId::Coin);
  const std::vector<float> out = Mix();
  EXPECT_GT(Peak(out), 0.1f);
  for (int i = 0; i < kFrames; ++i) {
    ASSERT_EQ(out[static_cast<std::size_t>(2 * i)], out[static_cast<std::size_t>(2 * i + 1)]);
  }
}

// The sum only matches if each effect sounds the same on every play and the mixer's limiter stays
// idle. An effect with a pitch spread, such as PlateStack, would not repeat.
TEST_F(AudioHeadless, TwoVoicesMixToTheSumOfEach) {
  Audio::Play(SoundId::Coin);
  const std::vector<float> coin = MixAndStop();
  Audio::Play(SoundId::Serve, 0.5f);
  const std::vector<float> serve = MixAndStop();
  Audio::Play(SoundId::Coin);
  Audio::Play(SoundId::Serve, 0.5f);
  const std::vector<float> both = MixAndStop();
  for (std::size_t i = 0; i < both.size(); ++i) ASSERT_NEAR(both[i], coin[i] + serve[i], 1e-6f) << i;
}

TEST_F(AudioHeadless, GlobalVolumeScalesTheMixAndZeroIsExactSilence) {
  Audio::Play(SoundId::Unlock);
  const std::vector<float> full = MixAndStop();
  for (const float volume : {0.5f, 0.0f}) {
    AudioSettings::SetVolume(volume);
    Audio::Play(SoundId::Unlock);
    const std::vector<float> out = Mix();
    // Exact equality works because halving a float of this size loses no bits, and a negative
    // sample times zero gives -0, which compares equal to 0.
    for (std::size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], full[i] * volume) << volume << " at " << i;
    EXPECT_EQ(Audio::ActiveVoices(), 1) << "a muted voice still runs, so unmuting resumes mid-sound";
    Audio::StopAll();
  }
}

TEST_F(AudioHeadless, PlayingPastTheVoiceLimitKeepsTheLimit) {
  // Nothing is rendered between the starts, so no voice can end by itself and make room for the
  // last five.
  for (int i = 0; i < Audio::kMaxVoices + 5; ++i) Audio::Play(SoundId::Unlock);
  EXPECT_EQ(Audio::ActiveVoices(), Audio::kMaxVoices);
}

TEST_F(AudioHeadless, VoicesEndWithTheirEffect) {
  Audio::Play(SoundId::TypeTick);
  Audio::Play(SoundId::PlateStack);  // pitch spread: a little shorter or longer than 0.12 s
  Mix(kFrames);                      // 0.1 s: the tick (35 ms) is over
  EXPECT_EQ(Audio::ActiveVoices(), 1);
  // This brings the total to 0.2 s, past the end of PlateStack at either end of its spread.
  Mix(kFrames);
  EXPECT_EQ(Audio::ActiveVoices(), 0);
  EXPECT_EQ(Peak(Mix()), 0.0f);
}

TEST(AudioService, PlayOutsideInitIsIgnored) {
  Audio::Play(SoundId::Coin);
  EXPECT_FALSE(Audio::IsInitialized());
  EXPECT_EQ(Audio::ActiveVoices(), 0);
}

// Restores an environment variable when the test ends.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied into old_ before setenv runs, because setenv may invalidate the
    // pointer from getenv. had_ keeps an unset variable apart from one set to an empty string.
    const char* old = std::getenv(name);
    had_ = old != nullptr;
    if (had_) old_ = old;
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (had_) {
      setenv(name_.c_str(), old_.c_str(), 1);
    } else {
      unsetenv(name_.c_str());
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_, old_;
  bool had_ = false;
};

TEST(AudioService, DriversThatAreMissingOrDummyRunSilentWithoutError) {
#if defined(__EMSCRIPTEN__)
  GTEST_SKIP() << "native-only: SDL's dummy device needs an audio thread";
#endif
  struct Case {
    const char* driver;
    bool device;
  };
  for (const Case c : {Case{"dummy", true}, Case{"no_such_driver", false}}) {
    // Set before Init, which picks the driver, and restored at the end of the pass, after
    // Shutdown.
    ScopedEnv env("SDL_AUDIODRIVER", c.driver);
    ASSERT_TRUE(Audio::Init());
    EXPECT_EQ(Audio::HasDevice(), c.device) << c.driver;
    Audio::Play(SoundId::ButtonTap);
    // With a device, the audio thread may already have played the tap to its end, so an exact
    // count would be a race.
    EXPECT_LE(Audio::ActiveVoices(), 1);
    Audio::Shutdown();
    EXPECT_FALSE(Audio::HasDevice());
    EXPECT_FALSE(Audio::IsInitialized());
  }
}

}  // namespace
}  // namespace eng
