// The page's pixel density: capped at the start, left alone while the page starts up, lowered a
// step per slow window, never raised, and blind to the gaps of a hidden tab.
#include "app/PageResolution.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

constexpr double k60 = 1.0 / 60.0;

// Feeds `frames` frames of `interval` seconds; returns how many changed the density.
int Feed(PageResolution& r, int frames, double interval, double target = k60) {
  int changes = 0;
  for (int i = 0; i < frames; ++i) changes += r.AddFrame(interval, target) ? 1 : 0;
  return changes;
}

// A page past its start-up, at the density the device gives it.
PageResolution Settled(double device) {
  PageResolution r(device);
  for (double t = 0.0; t < PageResolution::kSettleSeconds; t += 0.5) r.AddFrame(0.5, k60);
  return r;
}

TEST(PageResolution, StartsAtTheDevicesDensityCappedAtTwo) {
  const struct {
    double device, expected;
  } cases[] = {{3.0, 2.0}, {2.0, 2.0}, {1.5, 1.5}, {1.0, 1.0}, {0.0, 1.0}, {-1.0, 1.0}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(PageResolution(c.device).Ratio(), c.expected) << c.device;
}

TEST(PageResolution, TheFirstSecondsAreNotJudged) {
  PageResolution r(3.0);
  EXPECT_EQ(Feed(r, 9, 0.5), 0) << "4.5 s of slow start-up frames";
  EXPECT_DOUBLE_EQ(r.Ratio(), 2.0);
  // The tenth frame ends the settling; the slow frames after it are judged.
  EXPECT_EQ(Feed(r, 1, 0.5), 0);
  EXPECT_EQ(Feed(r, 4, 0.5), 1);
  EXPECT_DOUBLE_EQ(r.Ratio(), 1.5);
}

TEST(PageResolution, FramesWithinTwiceTheTargetKeepTheDensityAndSlowerOnesLowerIt) {
  const struct {
    double interval, target;
    bool lowered;
  } cases[] = {{k60, k60, false},          {0.024, k60, false},        {0.033, k60, false},
               {0.066, 1.0 / 30.0, false}, {0.034, k60, true},         {0.07, 1.0 / 30.0, true},
               {0.125, k60, true},         {0.125, 1.0 / 30.0, true}};
  for (const auto& c : cases) {
    PageResolution r = Settled(3.0);
    // One window and a frame more.
    const int frames = static_cast<int>(std::ceil(PageResolution::kWindowSeconds / c.interval)) + 1;
    EXPECT_EQ(Feed(r, frames, c.interval, c.target), c.lowered ? 1 : 0) << c.interval << " for " << c.target;
    EXPECT_DOUBLE_EQ(r.Ratio(), c.lowered ? 1.5 : 2.0) << c.interval;
  }
}

TEST(PageResolution, EachSlowWindowLowersOneStepDownToTheFloor) {
  PageResolution r = Settled(3.0);
  // 16 frames of 0.125 s fill one window (two seconds, at least three frames).
  EXPECT_EQ(Feed(r, 15, 0.125), 0);
  EXPECT_TRUE(r.AddFrame(0.125, k60));
  EXPECT_DOUBLE_EQ(r.Ratio(), 1.5);
  EXPECT_EQ(Feed(r, 16, 0.125), 1);
  EXPECT_DOUBLE_EQ(r.Ratio(), 1.125);
  EXPECT_EQ(Feed(r, 192, 0.125), 1) << "2 -> 1.5 -> 1.125 -> 1, then no lower";
  EXPECT_DOUBLE_EQ(r.Ratio(), PageResolution::kMinRatio);
  // Fast frames later do not raise it again.
  EXPECT_EQ(Feed(r, 600, k60), 0);
  EXPECT_DOUBLE_EQ(r.Ratio(), PageResolution::kMinRatio);
}

TEST(PageResolution, AFewLongFramesAmongQuickOnesDoNotLowerIt) {
  PageResolution r = Settled(3.0);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(Feed(r, 100, k60), 0);
    EXPECT_FALSE(r.AddFrame(2.0, k60)) << "a screenshot's stall";
  }
  // A window of 11 frames, 5 of them slow (over 0.2 s at a 0.1 s target), is not slow; with 6
  // it is. The gap starts a window.
  EXPECT_FALSE(r.AddFrame(10.0, k60));
  EXPECT_EQ(Feed(r, 6, 0.125, 0.1), 0);
  EXPECT_EQ(Feed(r, 5, 0.25, 0.1), 0);
  EXPECT_DOUBLE_EQ(r.Ratio(), 2.0);
  EXPECT_EQ(Feed(r, 5, 0.125, 0.1), 0);
  EXPECT_EQ(Feed(r, 6, 0.25, 0.1), 1);
  EXPECT_DOUBLE_EQ(r.Ratio(), 1.5);
}

TEST(PageResolution, AVerySlowPageIsJudgedEveryThreeFrames) {
  PageResolution r = Settled(3.0);
  EXPECT_FALSE(r.AddFrame(1.6, k60));
  EXPECT_FALSE(r.AddFrame(1.6, k60));
  EXPECT_TRUE(r.AddFrame(1.6, k60));
  EXPECT_DOUBLE_EQ(r.Ratio(), 1.5);
}

TEST(PageResolution, AGapStartsTheWindowAgain) {
  PageResolution r = Settled(2.0);
  // Two slow frames, then a hidden tab's pause: the pause is no frame, and the two do not
  // make a window with the one after it.
  EXPECT_EQ(Feed(r, 2, 1.0), 0);
  EXPECT_FALSE(r.AddFrame(30.0, k60));
  EXPECT_FALSE(r.AddFrame(1.0, k60));
  EXPECT_FALSE(r.AddFrame(1.0, k60));
  EXPECT_DOUBLE_EQ(r.Ratio(), 2.0);
  EXPECT_TRUE(r.AddFrame(1.0, k60));
  // A fast window between slow ones: only the slow ones lower it.
  EXPECT_EQ(Feed(r, 16, 0.125, 0.1), 0);
  EXPECT_EQ(Feed(r, 4, 0.5, 0.1), 1);
  EXPECT_DOUBLE_EQ(r.Ratio(), 2.0 * 0.75 * 0.75);
}

}  // namespace
