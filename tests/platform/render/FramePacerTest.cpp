// The frame pacing schedule: sleeps fill each frame up to the target period.
#include "platform/render/FramePacer.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

TEST(FramePacer, SleepsTheRestOfEachPeriodAndForgivesLateFrames) {
  FramePacer pacer;
  pacer.SetTargetFrameRate(50);  // 20 ms frames
  struct Step {
    double now;    // end of a frame's work
    double sleep;  // expected
  } steps[] = {
      {0.000, 0.000},  // the first frame only starts the schedule
      {0.005, 0.015},  // quick frame: sleep to 0.020
      {0.030, 0.010},  // next deadline 0.040
      {0.070, 0.000},  // late: no sleep, the schedule restarts from now
      {0.075, 0.015},  // deadline 0.090
  };
  for (const Step& s : steps) EXPECT_NEAR(pacer.NextSleep(s.now), s.sleep, 1e-9) << "at " << s.now;
}

TEST(FramePacer, ZeroOrNegativeRatesDoNotPace) {
  FramePacer pacer;
  for (int fps : {0, -1}) {
    pacer.SetTargetFrameRate(fps);
    EXPECT_EQ(pacer.TargetFrameRate(), 0);
    EXPECT_EQ(pacer.NextSleep(0.0), 0.0);
    EXPECT_EQ(pacer.NextSleep(0.001), 0.0);
  }
}

}  // namespace
}  // namespace eng
