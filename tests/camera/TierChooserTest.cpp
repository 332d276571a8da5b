// Choosing the quality tier from measured frame times: the first pick, downward steps only,
// fixed choices, and the director's reading of frame timings.
#include "camera/TierChooser.h"

#include <gtest/gtest.h>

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

TEST(TierChooser, AutoPicksTheBestTierThatFitsTheFirstMeasuredFrames) {
  struct Case {
    double highMs;
    QualityTier expected;
  };
  // High fits up to the budget with 10 % to spare; medium when 70 % of high's time fits.
  const std::vector<Case> cases = {
      {8.0, QualityTier::High},    {16.7, QualityTier::High},   {18.3, QualityTier::High},
      {18.5, QualityTier::Medium}, {26.0, QualityTier::Medium}, {26.5, QualityTier::Low},
      {60.0, QualityTier::Low},    {290.0, QualityTier::Low},
  };
  for (const Case& k : cases) {
    TierChooser c(QualityChoice::Auto, kBudget);
    EXPECT_TRUE(c.Measuring());
    Feed(c, kFirstPick - 1, k.highMs);
    EXPECT_EQ(c.Tier(), QualityTier::High) << k.highMs << " ms: still measuring";
    c.AddFrame(k.highMs);
    EXPECT_FALSE(c.Measuring());
    EXPECT_EQ(c.Tier(), k.expected) << k.highMs << " ms";
  }
}

TEST(TierChooser, WarmUpFramesAndOutliersDoNotDecide) {
  TierChooser c(QualityChoice::Auto, kBudget);
  Feed(c, TierChooser::kWarmupFrames, 400.0);  // shader compiles, first uploads
  for (int i = 0; i < TierChooser::kMeasureFrames; ++i) c.AddFrame(i % 4 == 0 ? 90.0 : 12.0);
  EXPECT_EQ(c.Tier(), QualityTier::High) << "the median, not the mean, of the measured frames";
}

TEST(TierChooser, LongFramesStepDownOneTierAtATimeAndNeverBackUp) {
  TierChooser c(QualityChoice::Auto, kBudget);
  Feed(c, kFirstPick + TierChooser::kWarmupFrames, 10.0);  // the pick, then a warm-up before judging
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
  int changes = 0;
  for (int i = 0; i < 20000; ++i) changes += c.AddFrame((i / 45) % 2 ? 30.0 : 9.0) ? 1 : 0;
  EXPECT_LE(changes, 2) << "at most high to medium to low";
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

TEST(TierChooser, ChoosingAutoAgainMeasuresFromHigh) {
  TierChooser c(QualityChoice::Low, kBudget);
  c.SetChoice(QualityChoice::Auto);
  EXPECT_EQ(c.Tier(), QualityTier::High);
  EXPECT_TRUE(c.Measuring());
  Feed(c, kFirstPick, 20.0);
  EXPECT_EQ(c.Tier(), QualityTier::Medium);
}

TEST(TierChooser, TheBudgetFollowsTheTargetFrameRate) {
  TierChooser c(QualityChoice::Auto, 1000.0 / 30.0);
  Feed(c, kFirstPick, 30.0);
  EXPECT_EQ(c.Tier(), QualityTier::High) << "30 ms fits a 30 fps budget";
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
