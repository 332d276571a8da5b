// Moves the render scale after the measured frame time, within a range, without swinging.
#pragma once

#include <array>

// Frames are judged in windows of kWindowFrames by their median. A window over kLongFactor
// times the budget scales down (by the square root of budget / median, pixels costing by
// area, and at least kStep); a window with room to spare scales up by kStep: below
// kTimedHeadroom times the budget for GPU times, at most kIntervalHeadroom times it for frame
// intervals (a paced frame interval never shows more room than the budget). A step down right
// after a step up lowers the ceiling below the scale that ran long, so every reversal gives
// up a step for good and the scale settles. A new range resets the ceiling.
class RenderScaleFollower {
 public:
  static constexpr int kWindowFrames = 12;
  static constexpr double kLongFactor = 1.1;
  static constexpr double kTimedHeadroom = 0.75;
  static constexpr double kIntervalHeadroom = 1.05;
  static constexpr float kStep = 0.05f;

  // One frame's time (milliseconds): GPU time when timed, else the frame interval. True
  // when the scale changed.
  bool AddFrame(double milliseconds, bool timed, double budgetMilliseconds, float minScale, float maxScale);

  float Scale() const { return scale_; }
  void SetScale(float scale) { scale_ = scale; }
  float Ceiling() const { return ceiling_; }

 private:
  float scale_ = 1.f;
  float ceiling_ = 1.f;
  float rangeMin_ = -1.f, rangeMax_ = -1.f;
  bool lastWasUp_ = false;
  int count_ = 0;
  std::array<double, kWindowFrames> frames_{};
};
