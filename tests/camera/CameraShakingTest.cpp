// The positional shake: how long a timed shake offsets the object, and the return to rest.
#include "camera/CameraShaking.h"

#include "CameraTestSupport.h"

namespace {

using cameratest::CameraTest;

// Drives CameraShaking on an object resting at kRest and measures a shake by counting frames until
// the object is exactly back there. MakeShaker sets the position before it adds the component,
// because the component records its rest position when it is enabled. Tests that shake run one
// frame first, then call Shake and step at 60 frames per second. Exact comparison with kRest works
// because the end of a shake puts the recorded position back instead of easing towards it.
const glm::vec3 kRest{1.f, 2.f, 3.f};

class CameraShakingTest : public CameraTest {
 protected:
  CameraShaking* MakeShaker() {
    eng::GameObject* cam = Object("Camera");
    cam->transform().SetLocalPosition(kRest);
    return cam->AddComponent<CameraShaking>();
  }
  // Frames until the object is back at rest (the frame the shake starts counts as 0).
  int FramesUntilRest(CameraShaking& shaker, int limit = 400) {
    // The first check comes before any frame has run, so a one-second shake can count to 60 only
    // because Shake itself has already moved the object. -1 means it did not come back within
    // `limit` frames.
    for (int frame = 0; frame <= limit; ++frame) {
      if (shaker.transform().localPosition() == kRest) return frame;
      Frame();
    }
    return -1;
  }
};

struct TimedShake {
  const char* name;
  float duration;
  float decreaseFactor;
  // duration / decreaseFactor x 60, so 1 s at factor 2 gives 30.
  int frames;  // until the snap back, at 60 frames per second
};

class TimedShakeLength : public CameraShakingTest, public ::testing::WithParamInterface<TimedShake> {};

TEST_P(TimedShakeLength, OffsetsEveryFrameThenSnapsBack) {
  const TimedShake c = GetParam();
  CameraShaking* shaker = MakeShaker();
  shaker->decreaseFactor = c.decreaseFactor;
  Frame();
  shaker->Shake(c.duration);
  EXPECT_NEAR(FramesUntilRest(*shaker), c.frames, 1);
}

INSTANTIATE_TEST_SUITE_P(Durations, TimedShakeLength,
                         ::testing::Values(TimedShake{"NoTime", 0.f, 1.f, 0}, TimedShake{"OneSecond", 1.f, 1.f, 60},
                                           TimedShake{"OneSecondAtTwiceTheDecrease", 1.f, 2.f, 30},
                                           TimedShake{"HalfASecond", 0.5f, 1.f, 30}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(CameraShakingTest, ShakeOffsetsAccumulateWithinTheRadiusPerFrame) {
  CameraShaking* shaker = MakeShaker();
  shaker->shakeAmount = 0.25f;
  Frame();
  shaker->Shake(1.f);
  glm::vec3 previous = shaker->transform().localPosition();
  for (int i = 0; i < 20; ++i) {
    Frame();
    const glm::vec3 now = shaker->transform().localPosition();
    // The bound is against the previous frame, not kRest: offsets add to the last position, so the
    // drift from rest may exceed the radius. Twenty frames end well inside the one-second shake,
    // which keeps the snap back, possibly a longer jump, out of the loop.
    EXPECT_LE(glm::distance(now, previous), 0.25f + 1e-5f);
    previous = now;
  }
  EXPECT_NE(previous, kRest);
}

TEST_F(CameraShakingTest, RestPositionIsCapturedWhenEnabledAndTargetDefaultsToOwnObject) {
  CameraShaking* shaker = MakeShaker();
  EXPECT_EQ(shaker->camTransform.Get(), &shaker->transform());
  EXPECT_EQ(shaker->originalPos, kRest);
  shaker->SetEnabled(false);
  shaker->transform().SetLocalPosition(glm::vec3(5.f));
  shaker->SetEnabled(true);
  EXPECT_EQ(shaker->originalPos, glm::vec3(5.f));
}

TEST_F(CameraShakingTest, DisableShakingStopsContinuousAndTimedShakesAndRestores) {
  CameraShaking* shaker = MakeShaker();
  Frame();
  shaker->EnableShaking();
  shaker->Shake(5.f);
  Frames(10);
  EXPECT_NE(shaker->transform().localPosition(), kRest);
  shaker->DisableShaking();
  EXPECT_EQ(shaker->transform().localPosition(), kRest);
  // The 5 s shake would still have most of its time left, so staying at rest here shows that it
  // was cancelled.
  Frames(10);
  EXPECT_EQ(shaker->transform().localPosition(), kRest);
}

TEST_F(CameraShakingTest, FirstTimedShakeToEndSnapsBackWhileOthersGoOn) {
  CameraShaking* shaker = MakeShaker();
  Frame();
  shaker->Shake(0.1f);
  shaker->Shake(1.f);
  Frames(8);  // the short one has ended and snapped back once
  Frame();
  EXPECT_NE(shaker->transform().localPosition(), kRest) << "the long shake keeps offsetting";
  // The long shake lasts 60 frames and 9 have passed, which leaves 51.
  EXPECT_NEAR(FramesUntilRest(*shaker), 60 - 9, 2);
}

}  // namespace
