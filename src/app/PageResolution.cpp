// The pixel density the page draws its canvas at: the device's, capped, and lowered step by
// step while frames come too slowly for the target frame rate.
#include "app/PageResolution.h"

#include <algorithm>

PageResolution::PageResolution(double deviceRatio)
    : ratio_(deviceRatio > 0.0 ? std::min(deviceRatio, kMaxRatio) : 1.0) {}

bool PageResolution::AddFrame(double interval, double target) {
  if (!(interval >= 0.0) || interval > kGapSeconds) {
    sum_ = 0.0;
    count_ = 0;
    slow_ = 0;
    return false;
  }
  if (settled_ < kSettleSeconds) {
    settled_ += interval;
    return false;
  }
  sum_ += interval;
  if (interval > kSlowFactor * target) ++slow_;
  if (++count_ < kWindowFrames || sum_ < kWindowSeconds) return false;
  const bool slow = 2 * slow_ > count_;
  sum_ = 0.0;
  count_ = 0;
  slow_ = 0;
  if (!slow || ratio_ <= kMinRatio) return false;
  ratio_ = std::max(kMinRatio, ratio_ * kStep);
  return true;
}
