// Frame pacing schedule.
#include "platform/render/FramePacer.h"

namespace eng {

// Turns a frame rate into deadlines; setting a rate restarts the schedule, so the next NextSleep
// returns 0.
void FramePacer::SetTargetFrameRate(int fps) {
  fps_ = fps > 0 ? fps : 0;
  started_ = false;
}

double FramePacer::NextSleep(double now) {
  if (fps_ <= 0) return 0.0;
  const double period = 1.0 / static_cast<double>(fps_);
  if (!started_) {
    started_ = true;
    nextDeadline_ = now + period;
    return 0.0;
  }
  const double sleep = nextDeadline_ - now;
  if (sleep <= 0.0) {
    nextDeadline_ = now + period;
    return 0.0;
  }
  // Stepping from the old deadline, not from now, keeps oversleeping from adding up.
  nextDeadline_ += period;
  return sleep;
}

}  // namespace eng
