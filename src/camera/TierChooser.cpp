// Tier choice by measurement: the first pick and the downward steps.
#include "camera/TierChooser.h"

#include <algorithm>

// Turns a stream of frame times into a quality tier. AddFrame drops the warm-up frames, gathers
// the next ones in frames_ and judges each full batch by its median. picked_ divides its work:
// until it is set the batches choose the first tier, afterwards they can only lower it. SetChoice
// and Resume set the starting state.
eng::QualityTier TierChooser::UnmeasuredTier(QualityChoice choice) {
  switch (choice) {
    case QualityChoice::Low: return eng::QualityTier::Low;
    case QualityChoice::Medium: return eng::QualityTier::Medium;
    default: return eng::QualityTier::High;
  }
}

TierChooser::TierChooser(QualityChoice choice, double budgetMilliseconds) : choice_(choice), budget_(budgetMilliseconds) {
  SetChoice(choice);
}

void TierChooser::SetChoice(QualityChoice choice) {
  choice_ = choice;
  picked_ = choice != QualityChoice::Auto;
  tier_ = picked_ ? UnmeasuredTier(choice) : eng::QualityTier::Low;  // auto measures low first
  measured_ = 0.0;
  measuredTier_ = tier_;
  longWindows_ = 0;
  Restart();
}

void TierChooser::Resume(eng::QualityTier tier) {
  // Must come first, because it resets the tier to low and clears picked_.
  SetChoice(QualityChoice::Auto);
  picked_ = true;
  tier_ = tier;
  measuredTier_ = tier;
}

void TierChooser::Restart() {
  skip_ = kWarmupFrames;
  count_ = 0;
  allTimed_ = true;
}

double TierChooser::Median(int count) {
  // For 16 frames this is index 8, the upper of the two middle values. The partial sort reorders
  // frames_, which is harmless as the batch is finished.
  auto* mid = frames_.begin() + count / 2;
  std::nth_element(frames_.begin(), mid, frames_.begin() + count);
  return *mid;
}

bool TierChooser::AddFrame(double milliseconds, bool gpuTimed) {
  if (choice_ != QualityChoice::Auto) return false;
  if (skip_ > 0) {
    --skip_;
    return false;
  }
  frames_[static_cast<size_t>(count_++)] = milliseconds;
  allTimed_ = allTimed_ && gpuTimed;
  const eng::QualityTier before = tier_;
  if (!picked_) {
    if (count_ < kMeasureFrames) return false;
    const double median = Median(count_);
    measured_ = median;
    measuredTier_ = tier_;
    // At a 16.67 ms budget this is 18.33 ms. A GPU-timed low median of 13 gives 17.94, so high is
    // tried; 14 gives 19.32 and low stays.
    const double fits = budget_ * kFitSlack;
    const double leastBetter = allTimed_ ? median * kBetterCost : median;
    // Only after allTimed_ was read above, since this sets it back to true.
    Restart();
    if (tier_ == eng::QualityTier::Low) {
      if (leastBetter > fits) {
        picked_ = true;
        return false;
      }
      tier_ = eng::QualityTier::High;
      return true;
    }
    // With the same 18.33 ms, a high median of 24 expects 16.8 at medium and takes it; 27 expects
    // 18.9 and falls to low.
    tier_ = median <= fits                 ? eng::QualityTier::High
            : median * kMediumCost <= fits ? eng::QualityTier::Medium
                                           : eng::QualityTier::Low;
    picked_ = true;
    return tier_ != before;
  }
  if (count_ < kWindowFrames) return false;
  const bool longWindow = Median(count_) > budget_ * kLongFactor;
  // The next window follows without a warm-up, as the tier has not changed yet.
  count_ = 0;
  longWindows_ = longWindow ? longWindows_ + 1 : 0;
  if (longWindows_ < kLongWindows || tier_ == eng::QualityTier::Low) return false;
  tier_ = eng::LowerTier(tier_);
  longWindows_ = 0;
  Restart();
  return true;
}
