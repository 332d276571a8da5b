// Holds a loop to a target frame rate by telling it how long to sleep after each frame.
#pragma once

namespace eng {

// Frames are scheduled one period apart; a late frame resets the schedule instead of
// rushing the following ones to catch up.
class FramePacer {
 public:
  // fps <= 0 turns pacing off.
  void SetTargetFrameRate(int fps);
  int TargetFrameRate() const { return fps_; }
  // Called when a frame's work (and its buffer swap) is done, with a steady clock in
  // seconds; returns the seconds to sleep before the next frame starts (>= 0).
  double NextSleep(double nowSeconds);

 private:
  int fps_ = 0;
  bool started_ = false;
  double nextDeadline_ = 0.0;
};

}  // namespace eng
