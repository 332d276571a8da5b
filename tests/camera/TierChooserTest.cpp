// Choosing the quality tier from measured frame times: low first, high only when low leaves
// room, downward steps only, fixed choices, and the director's reading of frame timings.
#include "camera/TierChooser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "camera/QualityDirector.h"
#include "platform/render/RenderTypes.h"

namespace {

using eng::QualityTier;
constexpr double kBudget = 1000.0 / 60.0;

// Feeds `count` frames of `ms`; returns how many of them changed the tier.
int Feed(TierChooser& c, int count, double ms) {
  int changes = 0;
  for (int i = 0; i < count; ++i) changes += c.AddFrame(ms) ? 1 : 0;
  return changes;
}

constexpr int kFirstPick = TierChooser::kWarmupFrames + TierChooser::kMeasureFrames;

// Feeds `count` frames of `ms`, recording every tier the chooser is at after a frame.
void FeedSeen(TierChooser& c, int count, double ms, std::vector<QualityTier>& seen) {
  for (int i = 0; i < count; ++i) {
    c.AddFrame(ms);
    if (seen.empty() || seen.back() != c.Tier()) seen.push_back(c.Tier());
  }
}

TEST(TierChooser, AutoMeasuresLowThenHighOnlyWhenTheLeastABetterTierCostsFits) {
  struct Case {
    double lowMs, highMs;            // low's frames, then high's if it is looked at
    bool gpuTimed;                   // GPU times, or frame intervals (which wait for the display)
    std::vector<QualityTier> tiers;  // every tier it was at, in order
  };
  using T = QualityTier;
  // Fitting means the budget with 10 % to spare (18.3 ms). High is looked at when 1.38 times
  // low's GPU time fits (up to 13.3 ms), or low's interval does; from high's frames high fits
  // up to 18.3 ms and medium when 70 % of high's time fits.
  const std::vector<Case> cases = {
      {4.0, 8.0, true, {T::Low, T::High}},              {4.0, 18.3, true, {T::Low, T::High}},
      {4.0, 18.5, true, {T::Low, T::High, T::Medium}},  {9.0, 26.0, true, {T::Low, T::High, T::Medium}},
      {9.0, 26.5, true, {T::Low, T::High, T::Low}},     {13.2, 60.0, true, {T::Low, T::High, T::Low}},
      {13.4, 8.0, true, {T::Low}},                      {18.5, 8.0, true, {T::Low}},
      {290.0, 8.0, true, {T::Low}},                     {16.7, 16.7, false, {T::Low, T::High}},
      {18.3, 30.0, false, {T::Low, T::High, T::Low}},   {18.5, 8.0, false, {T::Low}},
  };
  for (const Case& k : cases) {
    TierChooser c(QualityChoice::Auto, kBudget);
    EXPECT_TRUE(c.Measuring());
    std::vector<QualityTier> seen = {c.Tier()};
    for (int i = 0; i < kFirstPick; ++i) {
      c.AddFrame(k.lowMs, k.gpuTimed);
      if (seen.back() != c.Tier()) seen.push_back(c.Tier());
    }
    EXPECT_DOUBLE_EQ(c.Measured(), k.lowMs);
    EXPECT_EQ(c.MeasuredTier(), T::Low);
    if (c.Measuring()) {
      for (int i = 0; i < kFirstPick; ++i) {
        EXPECT_TRUE(c.Measuring()) << k.lowMs << " / " << k.highMs << " ms: still measuring high";
        c.AddFrame(k.highMs, k.gpuTimed);
        if (seen.back() != c.Tier()) seen.push_back(c.Tier());
      }
      EXPECT_EQ(c.MeasuredTier(), T::High);
    }
    EXPECT_FALSE(c.Measuring());
    EXPECT_EQ(seen, k.tiers) << k.lowMs << " ms at low, then " << k.highMs << " ms"
                             << (k.gpuTimed ? " of GPU time" : " between frames");
  }
}

TEST(TierChooser, OneUntimedFrameMakesTheMeasurementAnInterval) {
  TierChooser c(QualityChoice::Auto, kBudget);
  Feed(c, TierChooser::kWarmupFrames, 400.0);
  for (int i = 0; i < TierChooser::kMeasureFrames; ++i) c.AddFrame(16.7, i != 5);
  EXPECT_EQ(c.Tier(), QualityTier::High) << "16.7 ms between frames says only that low fits";
}

TEST(TierChooser, WarmUpFramesAndOutliersDoNotDecide) {
  TierChooser c(QualityChoice::Auto, kBudget);
  for (const double usual : {6.0, 12.0}) {  // at low, then at high
    Feed(c, TierChooser::kWarmupFrames, 400.0);  // shader compiles, first uploads
    for (int i = 0; i < TierChooser::kMeasureFrames; ++i) c.AddFrame(i % 4 == 0 ? 90.0 : usual);
  }
  EXPECT_FALSE(c.Measuring());
  EXPECT_EQ(c.Tier(), QualityTier::High) << "the median, not the mean, of the measured frames";
}

TEST(TierChooser, LongFramesStepDownOneTierAtATimeAndNeverBackUp) {
  TierChooser c(QualityChoice::Auto, kBudget);
  Feed(c, 2 * kFirstPick + TierChooser::kWarmupFrames, 8.0);  // low, high, then a warm-up before judging
  ASSERT_EQ(c.Tier(), QualityTier::High);
  // One long window is not enough (a level loading, a hiccup).
  Feed(c, TierChooser::kWindowFrames, 40.0);
  EXPECT_EQ(c.Tier(), QualityTier::High);
  Feed(c, TierChooser::kWindowFrames, 10.0);
  Feed(c, TierChooser::kWindowFrames, 40.0);
  EXPECT_EQ(c.Tier(), QualityTier::High) << "long windows must come in a row";
  EXPECT_EQ(Feed(c, TierChooser::kWindowFrames, 40.0), 1);
  EXPECT_EQ(c.Tier(), QualityTier::Medium);
  // Fast frames afterwards never bring the tier back up; long ones take it to low and it stays.
  std::vector<QualityTier> seen;
  for (int round = 0; round < 6; ++round) {
    Feed(c, TierChooser::kWarmupFrames + 2 * TierChooser::kWindowFrames, round % 2 ? 4.0 : 50.0);
    seen.push_back(c.Tier());
  }
  const std::vector<QualityTier> expected(6, QualityTier::Low);
  EXPECT_EQ(seen, expected);
}

TEST(TierChooser, FramesAlternatingAroundTheBudgetDoNotMakeTheTierSwing) {
  TierChooser c(QualityChoice::Auto, kBudget);
  std::vector<QualityTier> seen = {c.Tier()};
  for (int i = 0; i < 20000; ++i) FeedSeen(c, 1, (i / 45) % 2 ? 30.0 : 9.0, seen);
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen[1], QualityTier::High) << "low left room, so high was measured";
  EXPECT_TRUE(std::is_sorted(seen.begin() + 1, seen.end(), std::greater<>()))
      << "after the look at high, only ever down";
  EXPECT_EQ(Feed(c, 5000, 2.0), 0);
}

TEST(TierChooser, AFixedChoiceFixesTheTierWhateverTheFrames) {
  struct Case {
    QualityChoice choice;
    QualityTier tier;
  };
  for (const Case& k : {Case{QualityChoice::Low, QualityTier::Low}, Case{QualityChoice::Medium, QualityTier::Medium},
                        Case{QualityChoice::High, QualityTier::High}}) {
    TierChooser c(k.choice, kBudget);
    EXPECT_FALSE(c.Measuring());
    EXPECT_EQ(Feed(c, 1000, 200.0), 0);
    EXPECT_EQ(c.Tier(), k.tier);
  }
}

TEST(TierChooser, ChoosingAutoAgainMeasuresFromLow) {
  TierChooser c(QualityChoice::High, kBudget);
  c.SetChoice(QualityChoice::Auto);
  EXPECT_EQ(c.Tier(), QualityTier::Low);
  EXPECT_TRUE(c.Measuring());
  Feed(c, kFirstPick, 8.0);
  EXPECT_EQ(c.Tier(), QualityTier::High);
  Feed(c, kFirstPick, 20.0);
  EXPECT_EQ(c.Tier(), QualityTier::Medium);
}

TEST(TierChooser, ARememberedTierIsKeptWithoutMeasuringAndOnlyStepsDown) {
  for (QualityTier remembered : {QualityTier::Low, QualityTier::Medium, QualityTier::High}) {
    TierChooser c(QualityChoice::Auto, kBudget);
    c.Resume(remembered);
    EXPECT_EQ(c.Tier(), remembered);
    EXPECT_FALSE(c.Measuring());
    EXPECT_EQ(c.Choice(), QualityChoice::Auto);
    // Fast frames never look at a better tier (the warm-up included).
    EXPECT_EQ(Feed(c, TierChooser::kWarmupFrames + 20 * TierChooser::kWindowFrames, 2.0), 0);
    EXPECT_EQ(c.Tier(), remembered);
    // Long ones still step down, one tier after two long windows.
    Feed(c, 2 * TierChooser::kWindowFrames, 40.0);
    EXPECT_EQ(c.Tier(), eng::LowerTier(remembered));
  }
  TierChooser c(QualityChoice::Auto, kBudget);
  c.Resume(QualityTier::Medium);
  c.SetChoice(QualityChoice::Auto);
  EXPECT_TRUE(c.Measuring()) << "choosing auto again measures from low";
  EXPECT_EQ(c.Tier(), QualityTier::Low);
}

TEST(TierChooser, TheBudgetFollowsTheTargetFrameRate) {
  TierChooser c(QualityChoice::Auto, 1000.0 / 30.0);
  Feed(c, kFirstPick, 15.0);
  EXPECT_EQ(c.Tier(), QualityTier::High) << "15 ms at low leaves room for high at 30 fps";
  Feed(c, kFirstPick, 30.0);
  EXPECT_EQ(c.Tier(), QualityTier::High) << "30 ms fits a 30 fps budget";
}

TEST(TierChooser, WithoutMeasuringAutoIsHighAndAFixedChoiceItsTier) {
  EXPECT_EQ(TierChooser::UnmeasuredTier(QualityChoice::Auto), QualityTier::High);
  EXPECT_EQ(TierChooser::UnmeasuredTier(QualityChoice::High), QualityTier::High);
  EXPECT_EQ(TierChooser::UnmeasuredTier(QualityChoice::Medium), QualityTier::Medium);
  EXPECT_EQ(TierChooser::UnmeasuredTier(QualityChoice::Low), QualityTier::Low);
}

TEST(QualityDirector, JudgesByTheGpuTimeOnceAndByTheIntervalWithoutOne) {
  eng::FrameTiming timed{7, 1.5, 12.0};
  eng::FrameTiming untimed{7, 1.5, 0.0};
  EXPECT_DOUBLE_EQ(QualityDirector::JudgedMilliseconds(&timed, 6, 16.7), 12.0);
  EXPECT_LT(QualityDirector::JudgedMilliseconds(&timed, 7, 16.7), 0.0) << "the same frame counts once";
  EXPECT_DOUBLE_EQ(QualityDirector::JudgedMilliseconds(&untimed, 6, 16.7), 16.7);
  EXPECT_DOUBLE_EQ(QualityDirector::JudgedMilliseconds(nullptr, 0, 33.0), 33.0);
}

}  // namespace
