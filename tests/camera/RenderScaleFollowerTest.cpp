// The render scale after measured frame times: down when long, up with room, inside the
// range, and settling instead of swinging.
#include "camera/RenderScaleFollower.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

constexpr double kBudget = 1000.0 / 60.0;
constexpr int kWindow = RenderScaleFollower::kWindowFrames;

// Feeds whole windows; `ms` gives the frame time at the current scale. Returns the scale
// after each window.
std::vector<float> Windows(RenderScaleFollower& f, int windows, const std::function<double(float)>& ms, bool timed,
                       float lo, float hi) {
  std::vector<float> scales;
  for (int w = 0; w < windows; ++w) {
    for (int i = 0; i < kWindow; ++i) f.AddFrame(ms(f.Scale()), timed, kBudget, lo, hi);
    scales.push_back(f.Scale());
  }
  return scales;
}

// A rasteriser-bound frame: its time grows with the pixels drawn (the square of the scale).
std::function<double(float)> PixelBound(double atFullScale) {
  return [atFullScale](float s) { return atFullScale * static_cast<double>(s * s); };
}

TEST(RenderScaleFollower, LongFramesLowerTheScaleUntilTheyFitAndNeverBelowTheRange) {
  struct Case {
    double fullScaleMs;
    float lo, hi;
    float expectedMin, expectedMax;  // where the scale settles
  };
  const std::vector<Case> cases = {
      {10.0, 0.5f, 1.f, 1.f, 1.f},     // fits: stays
      {24.0, 0.5f, 1.f, 0.78f, 0.87f},  // 24 * s^2 <= 18.3 -> s <= 0.87
      {80.0, 0.5f, 1.f, 0.5f, 0.5f},   // cannot fit: held at the floor
      {80.0, 0.75f, 1.f, 0.75f, 0.75f},
  };
  for (const Case& k : cases) {
    RenderScaleFollower f;
    const std::vector<float> scales = Windows(f, 40, PixelBound(k.fullScaleMs), true, k.lo, k.hi);
    EXPECT_GE(f.Scale(), k.expectedMin) << k.fullScaleMs << " ms";
    EXPECT_LE(f.Scale(), k.expectedMax) << k.fullScaleMs << " ms";
    for (float s : scales) {
      EXPECT_GE(s, k.lo);
      EXPECT_LE(s, k.hi);
    }
  }
}

TEST(RenderScaleFollower, RoomToSpareRaisesTheScaleBackWithinTheRange) {
  RenderScaleFollower f;
  f.SetScale(0.6f);
  Windows(f, 20, [](float) { return 6.0; }, true, 0.5f, 0.9f);
  EXPECT_FLOAT_EQ(f.Scale(), 0.9f) << "up to the range's top, no further";
  f.SetScale(0.6f);
  Windows(f, 20, [](float) { return 16.0; }, true, 0.5f, 1.f);
  EXPECT_FLOAT_EQ(f.Scale(), 0.6f) << "GPU time near the budget leaves it alone";
}

TEST(RenderScaleFollower, PacedFrameIntervalsOnlyShowRoomAtTheBudget) {
  // Without a GPU timer the interval never drops under the frame budget: frames that keep
  // it count as room, longer ones as long.
  RenderScaleFollower f;
  f.SetScale(0.7f);
  Windows(f, 10, [](float) { return kBudget; }, false, 0.5f, 1.f);
  EXPECT_FLOAT_EQ(f.Scale(), 1.f);
  Windows(f, 10, [](float) { return 2.0 * kBudget; }, false, 0.5f, 1.f);
  EXPECT_LT(f.Scale(), 0.8f);
}

TEST(RenderScaleFollower, AScaleThatRunsLongAfterAStepUpIsNotTriedAgain) {
  // Paced frames: at or below 0.8 the interval is the budget, above it the frame runs long.
  const auto paced = [](float s) { return s <= 0.8f + 1e-4f ? kBudget : 1.5 * kBudget; };
  RenderScaleFollower f;
  f.SetScale(0.6f);
  const std::vector<float> scales = Windows(f, 200, paced, false, 0.5f, 1.f);
  int reversals = 0;
  for (size_t i = 2; i < scales.size(); ++i)
    if ((scales[i] - scales[i - 1]) * (scales[i - 1] - scales[i - 2]) < 0.f) ++reversals;
  EXPECT_LE(reversals, 2) << "one probe above the fit, then it settles";
  const std::vector<float> tail(scales.end() - 50, scales.end());
  for (float s : tail) EXPECT_FLOAT_EQ(s, tail.front());
  EXPECT_LE(f.Scale(), 0.8f + 1e-4f);
  EXPECT_GE(f.Scale(), 0.7f);
}

TEST(RenderScaleFollower, ANewRangeClampsTheScaleAndForgetsTheCeiling) {
  RenderScaleFollower f;
  const auto paced = [](float s) { return s <= 0.8f + 1e-4f ? kBudget : 1.5 * kBudget; };
  f.SetScale(0.6f);
  Windows(f, 100, paced, false, 0.5f, 1.f);
  ASSERT_LT(f.Ceiling(), 1.f);
  EXPECT_TRUE(f.AddFrame(kBudget, false, kBudget, 0.5f, 0.7f)) << "clamped into the new range at once";
  EXPECT_FLOAT_EQ(f.Scale(), 0.7f);
  EXPECT_FLOAT_EQ(f.Ceiling(), 0.7f);
}

}  // namespace
