// The start-up colour's cover over the first drawn frames: falls evenly on the wall clock, is
// not jumped by late frames, and ends.
#include "platform/render/StartupFade.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

const Color kColour(0.3f, 0.45f, 0.4f, 0.5f);

TEST(StartupFade, TheCoverFallsWithWallTimeButNoFrameMovesItFarAndThenItEnds) {
  StartupFade fade;
  fade.Begin(kColour, 0.3, 10.0);  // the start-up colour went on screen at 10 s
  ASSERT_TRUE(fade.Active());
  const double step = StartupFade::kLongestStep;
  struct Frame {
    double now;    // when the frame is drawn
    double cover;  // expected alpha
  } frames[] = {
      {10.25, 1.0 - step / 0.3},        // the first frame, long after the colour: one step only
      {10.27, 1.0 - (step + 0.02) / 0.3},
      {10.29, 1.0 - (step + 0.04) / 0.3},
      {10.29, 1.0 - (step + 0.04) / 0.3},  // the same moment again: no further
      {12.00, 1.0 - (2 * step + 0.04) / 0.3},  // a frame after a long pause (the sound device)
      {12.04, 1.0 - (2 * step + 0.08) / 0.3},
      {12.08, 1.0 - (2 * step + 0.12) / 0.3},
      {12.12, 1.0 - (2 * step + 0.16) / 0.3},
      {12.17, 0.0},  // over 0.3 s of fade have passed
  };
  for (const Frame& f : frames) {
    ASSERT_TRUE(fade.Active()) << "at " << f.now;
    const Color c = fade.Next(f.now);
    EXPECT_NEAR(c.a, f.cover, 1e-5) << "at " << f.now;
    EXPECT_EQ(glm::vec3(c), glm::vec3(kColour));  // the colour itself, whatever alpha it was given
  }
  EXPECT_FALSE(fade.Active());
  EXPECT_EQ(fade.Next(12.1).a, 0.f);
}

TEST(StartupFade, AClockThatGoesBackDoesNotBringTheCoverBack) {
  StartupFade fade;
  fade.Begin(kColour, 0.3, 5.0);
  const float first = fade.Next(5.04).a;
  EXPECT_FLOAT_EQ(fade.Next(4.0).a, first);
  EXPECT_NEAR(fade.Next(4.02).a, first - 0.02f / 0.3f, 1e-5);
}

TEST(StartupFade, NoSpanMeansNoFadeAndBeginStartsOver) {
  StartupFade fade;
  EXPECT_FALSE(fade.Active());
  EXPECT_EQ(fade.Next(1.0).a, 0.f);
  for (double seconds : {0.0, -1.0}) {
    fade.Begin(kColour, seconds, 0.0);
    EXPECT_FALSE(fade.Active()) << seconds;
    EXPECT_EQ(fade.Next(0.01).a, 0.f) << seconds;
  }
  fade.Begin(kColour, 0.3, 0.0);
  for (double t = 0.02; t < 1.0; t += 0.02) fade.Next(t);
  EXPECT_FALSE(fade.Active());
  fade.Begin(kColour, 0.3, 2.0);
  EXPECT_TRUE(fade.Active());
  EXPECT_NEAR(fade.Next(2.01).a, 1.f - 0.01f / 0.3f, 1e-5);
}

}  // namespace
}  // namespace eng
