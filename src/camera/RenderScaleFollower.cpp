// The render-scale follower's windows, steps and ceiling.
#include "camera/RenderScaleFollower.h"

#include <algorithm>
#include <cmath>

// Adjusts a render scale from the median time of each window of 12 frames. Positive times are
// collected until the window is full; then one decision is made and a new window starts. A changed
// range discards the window and resets the ceiling, which a long window right after a raise
// lowers.
bool RenderScaleFollower::AddFrame(double milliseconds, bool timed, double budgetMilliseconds, float minScale,
                                   float maxScale) {
  if (maxScale < minScale) maxScale = minScale;
  if (minScale != rangeMin_ || maxScale != rangeMax_) {
    rangeMin_ = minScale;
    rangeMax_ = maxScale;
    ceiling_ = maxScale;
    lastWasUp_ = false;
    count_ = 0;
  }
  const float before = scale_;
  // Runs on every call, so the scale can change, and true be returned, before a window is full.
  scale_ = std::clamp(scale_, minScale, std::min(ceiling_, maxScale));
  if (milliseconds > 0.0) frames_[static_cast<size_t>(count_++)] = milliseconds;
  if (count_ < kWindowFrames) return scale_ != before;
  count_ = 0;
  auto* mid = frames_.begin() + kWindowFrames / 2;
  std::nth_element(frames_.begin(), mid, frames_.end());
  const double median = *mid;

  if (median > budgetMilliseconds * kLongFactor && scale_ > minScale) {
    // At scale 1, a 16 ms budget and a 25 ms median give sqrt(0.64) = 0.8, a larger cut than one
    // step to 0.95.
    const float byArea = scale_ * static_cast<float>(std::sqrt(budgetMilliseconds / median));
    const float next = std::max(minScale, std::min(scale_ - kStep, byArea));
    if (lastWasUp_) ceiling_ = std::max(minScale, std::min(ceiling_, scale_ - kStep));
    scale_ = std::min(next, ceiling_);
    lastWasUp_ = false;
  } else {
    const double roomBelow = budgetMilliseconds * (timed ? kTimedHeadroom : kIntervalHeadroom);
    const bool room = timed ? median < roomBelow : median <= roomBelow;
    const float top = std::min(ceiling_, maxScale);
    if (room && scale_ < top) {
      scale_ = std::min(top, scale_ + kStep);
      lastWasUp_ = true;
    }
  }
  return scale_ != before;
}
