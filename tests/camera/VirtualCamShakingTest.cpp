// The virtual-camera shake: the noise gain is a step, full for the given time, then 0.
#include "camera/VirtualCamShaking.h"

#include "CameraTestSupport.h"

namespace {

using cameratest::CameraTest;

// Drives a VirtualCamShaking component frame by frame and reads the noise gain it leaves on the
// camera. MakeShaker puts camera, noise and shaker on one object, the shaker last, and keeps the
// noise in a field so the tests can watch the gain directly. The parameterised suite then runs the
// same checks over both forms of ShakeCamera.
class VirtualCamShakingTest : public CameraTest {
 protected:
  VirtualCamShaking* MakeShaker() {
    eng::GameObject* o = Object("VirtualCam");
    o->AddComponent<eng::VirtualCamera>();
    noise = o->AddComponent<eng::CameraNoise>();
    return o->AddComponent<VirtualCamShaking>();
  }
  eng::CameraNoise* noise = nullptr;
};

TEST_F(VirtualCamShakingTest, CreationFindsTheCameraAndSilencesItsNoise) {
  VirtualCamShaking* shaker = MakeShaker();
  EXPECT_NE(shaker->virtualCamera.Get(), nullptr);
  EXPECT_EQ(shaker->noise.Get(), noise);
  EXPECT_EQ(noise->m_AmplitudeGain, 0.f);
}

struct GainStep {
  const char* name;
  bool twoArguments;
  float intensity;  // the component's field, or the argument of the two-argument form
  float seconds;
};

class GainStepTest : public VirtualCamShakingTest, public ::testing::WithParamInterface<GainStep> {};

// At 60 frames a second 0.5 s is 30 frames, so 28 to 30 frames at full gain pass, and 0.25 s is 15
// frames, so 13 to 15.
TEST_P(GainStepTest, GainIsFullForTheTimeThenDropsInOneFrame) {
  const GainStep c = GetParam();
  VirtualCamShaking* shaker = MakeShaker();
  shaker->intensity = 2.f;
  Frame();
  if (c.twoArguments)
    shaker->ShakeCamera(c.intensity, c.seconds);
  else
    shaker->ShakeCamera(c.seconds);
  const float full = c.twoArguments ? c.intensity : shaker->intensity;
  EXPECT_EQ(noise->m_AmplitudeGain, full);
  const int frames = static_cast<int>(std::lround(c.seconds * 60.f));
  int framesAtFull = 0;
  // The five extra frames go past the end of the shake, so the drop to 0 is seen and must hold.
  for (int i = 0; i < frames + 5; ++i) {
    Frame();
    const float gain = noise->m_AmplitudeGain;
    EXPECT_TRUE(gain == full || gain == 0.f) << "frame " << i << " gain " << gain;
    if (gain == full) ++framesAtFull;
  }
  EXPECT_NEAR(framesAtFull, frames - 1, 1);
  EXPECT_EQ(noise->m_AmplitudeGain, 0.f);
  // Only the two-argument form leaves its arguments in shakeDelay and shakeIntensity; the other
  // leaves shakeDelay at 0.
  if (c.twoArguments) {
    EXPECT_EQ(shaker->shakeDelay, c.seconds);
    EXPECT_EQ(shaker->shakeIntensity, c.intensity);
  } else {
    EXPECT_EQ(shaker->shakeDelay, 0.f);
  }
}

INSTANTIATE_TEST_SUITE_P(Forms, GainStepTest,
                         ::testing::Values(GainStep{"OneArgument", false, 0.f, 0.5f},
                                           GainStep{"TwoArguments", true, 3.f, 0.25f}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
