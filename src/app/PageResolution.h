// The pixel density the page draws its canvas at: the device's, capped, and lowered step by
// step while frames come too slowly for the target frame rate.
#pragma once

// The first kSettleSeconds of frames are not judged: start-up builds shaders and fonts, and
// the quality tier settles. Then frames are judged in windows of at least kWindowSeconds and
// kWindowFrames frames. A window in which most frames took more than kSlowFactor times the
// target's interval lowers the density by kStep (never below kMinRatio); a few long frames
// among quick ones (a stall, a screenshot) do not. The window after a change starts afresh,
// so each step is judged at its own density. The density never goes back up within a run: a
// picture that sharpens and blurs again is worse than one that stays soft. An interval over
// kGapSeconds (a hidden tab, a stall) is not a frame's cost: it is skipped and the window
// starts again.
class PageResolution {
 public:
  static constexpr double kMaxRatio = 2.0;
  static constexpr double kMinRatio = 1.0;
  static constexpr double kStep = 0.75;
  static constexpr double kSlowFactor = 2.0;
  static constexpr double kWindowSeconds = 2.0;
  static constexpr int kWindowFrames = 3;
  static constexpr double kGapSeconds = 5.0;
  static constexpr double kSettleSeconds = 5.0;

  // Starts at the device's pixels per CSS pixel, capped at kMaxRatio (1 when unknown).
  explicit PageResolution(double deviceRatio);

  double Ratio() const { return ratio_; }
  // One frame came `interval` seconds after the one before, with `target` seconds the frame
  // interval wanted. True when the density changed.
  bool AddFrame(double interval, double target);

 private:
  double ratio_;
  double settled_ = 0.0;  // seconds of frames seen, up to kSettleSeconds
  double sum_ = 0.0;  // seconds in the window
  int count_ = 0;     // frames in the window
  int slow_ = 0;      // of which slow
};
