// Picks the rendering quality tier from measured frame times: once at start, then only downward.
#pragma once

#include <array>
#include <cstdint>

#include "platform/render/QualityTier.h"
#include "settings/QualitySetting.h"

// A fixed choice fixes the tier. Auto measures its first frames at low, the cheapest tier:
// it skips kWarmupFrames (first-frame costs) and takes the median of kMeasureFrames frames.
// High is measured next only when the least a better tier can cost fits the budget with
// kFitSlack to spare: low's GPU time times kBetterCost, or low's frame interval itself (an
// interval includes the wait for the display, so it tells only that low fits). So a machine
// that cannot run more never sets up more (the better tiers' targets and shadow maps stay in
// a process's peak memory for good). From high's median auto keeps the best tier whose
// expected frame time (the median times the tier's cost relative to high) fits. Afterwards,
// each window of kWindowFrames whose median runs over kLongFactor times the budget counts as
// long; kLongWindows long windows in a row step the tier down one (and measuring restarts
// after a warm-up). After its pick auto never steps up, so the tier cannot swing.
class TierChooser {
 public:
  static constexpr int kWarmupFrames = 8;
  static constexpr int kMeasureFrames = 16;
  static constexpr int kWindowFrames = 60;
  static constexpr int kLongWindows = 2;
  static constexpr double kFitSlack = 1.1;
  static constexpr double kLongFactor = 1.3;
  // The frame time of medium as a fraction of high's (measured on a software
  // rasteriser at 540 x 960 in the busiest restaurant).
  static constexpr double kMediumCost = 0.7;
  // The least a better tier's GPU time can be as a multiple of low's: medium and high draw
  // up to the full size where low stops at 0.85, (1 / 0.85)^2 times the pixels, each with
  // anti-aliasing and more shadow comparisons (2.1 measured for high on the software
  // rasteriser).
  static constexpr double kBetterCost = 1.38;

  explicit TierChooser(QualityChoice choice = QualityChoice::Auto, double budgetMilliseconds = 1000.0 / 60.0);

  // The tier of a choice where no frame is measured (offscreen pictures): auto is high.
  static eng::QualityTier UnmeasuredTier(QualityChoice choice);

  // A new choice: a fixed tier at once, or auto measuring again from low.
  void SetChoice(QualityChoice choice);
  // Auto at a tier already found to fit (remembered from an earlier run): no first
  // measurement, no look at better tiers, only the downward steps.
  void Resume(eng::QualityTier tier);
  void SetBudget(double milliseconds) { budget_ = milliseconds; }
  // One frame's measured time (milliseconds): the GPU's time for it (gpuTimed) or the
  // interval since the last frame. True when the tier changed.
  bool AddFrame(double milliseconds, bool gpuTimed = true);

  eng::QualityTier Tier() const { return tier_; }
  QualityChoice Choice() const { return choice_; }
  // True while auto is still taking its first measurements (at low, then maybe at high).
  bool Measuring() const { return choice_ == QualityChoice::Auto && !picked_; }
  // The median frame time of auto's last first measurement and the tier it was taken at
  // (0 before one, or for a fixed choice).
  double Measured() const { return measured_; }
  eng::QualityTier MeasuredTier() const { return measuredTier_; }

 private:
  double Median(int count);
  void Restart();

  QualityChoice choice_;
  double budget_;
  eng::QualityTier tier_ = eng::QualityTier::Low;
  bool picked_ = false;
  double measured_ = 0.0;
  eng::QualityTier measuredTier_ = eng::QualityTier::Low;
  int skip_ = 0;
  int count_ = 0;
  int longWindows_ = 0;
  bool allTimed_ = true;  // every frame of the measurement was GPU-timed
  std::array<double, kWindowFrames> frames_{};
};
