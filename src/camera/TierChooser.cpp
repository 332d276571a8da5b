// Tier choice by measurement: the first pick and the downward steps.
#include "camera/TierChooser.h"

#include <algorithm>

namespace {
eng::QualityTier FixedTier(QualityChoice c) {
  switch (c) {
    case QualityChoice::Low: return eng::QualityTier::Low;
    case QualityChoice::Medium: return eng::QualityTier::Medium;
    default: return eng::QualityTier::High;
  }
}
}  // namespace

TierChooser::TierChooser(QualityChoice choice, double budgetMilliseconds) : choice_(choice), budget_(budgetMilliseconds) {
  SetChoice(choice);
}

void TierChooser::SetChoice(QualityChoice choice) {
  choice_ = choice;
  tier_ = FixedTier(choice);
  picked_ = choice != QualityChoice::Auto;
  measuredHigh_ = 0.0;
  longWindows_ = 0;
  Restart();
}

void TierChooser::Restart() {
  skip_ = kWarmupFrames;
  count_ = 0;
}

double TierChooser::Median(int count) {
  auto* mid = frames_.begin() + count / 2;
  std::nth_element(frames_.begin(), mid, frames_.begin() + count);
  return *mid;
}

bool TierChooser::AddFrame(double milliseconds) {
  if (choice_ != QualityChoice::Auto) return false;
  if (skip_ > 0) {
    --skip_;
    return false;
  }
  frames_[static_cast<size_t>(count_++)] = milliseconds;
  const eng::QualityTier before = tier_;
  if (!picked_) {
    if (count_ < kMeasureFrames) return false;
    const double high = Median(count_);
    measuredHigh_ = high;
    const double fits = budget_ * kFitSlack;
    tier_ = high <= fits                 ? eng::QualityTier::High
            : high * kMediumCost <= fits ? eng::QualityTier::Medium
                                         : eng::QualityTier::Low;
    picked_ = true;
    Restart();
    return tier_ != before;
  }
  if (count_ < kWindowFrames) return false;
  const bool longWindow = Median(count_) > budget_ * kLongFactor;
  count_ = 0;
  longWindows_ = longWindow ? longWindows_ + 1 : 0;
  if (longWindows_ < kLongWindows || tier_ == eng::QualityTier::Low) return false;
  tier_ = eng::LowerTier(tier_);
  longWindows_ = 0;
  Restart();
  return true;
}
