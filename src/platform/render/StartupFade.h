// The hand-over from the window's start-up colour to the first drawn pictures.
#pragma once

#include "platform/render/RenderTypes.h"

namespace eng {

// How much of the start-up colour still covers each of the first drawn frames. The cover falls
// from whole to nothing over a span of wall time that starts when the colour went on screen,
// but no one frame moves it on by more than kLongestStep: a frame that comes late (the first
// one compiling its shaders, one that waits for the sound device) does not make the picture
// jump, so the first drawn frame shows the picture faintly through the colour and the later
// ones clear it evenly. Times are seconds on any one clock.
class StartupFade {
 public:
  static constexpr double kLongestStep = 1.0 / 20.0;

  // Fades from `color` (its alpha ignored) over `seconds`, counted from `now`; seconds <= 0
  // means no fade.
  void Begin(const Color& color, double seconds, double now);
  // True from Begin until a frame was drawn with no cover left.
  bool Active() const { return active_; }
  // For the frame being drawn at `now`: the colour to draw over it, the cover as its alpha
  // (0 once over). Each call moves the fade on to `now`.
  Color Next(double now);

 private:
  Color color_{0.f};
  double seconds_ = 0.0;
  double elapsed_ = 0.0;  // the fade's own time, each frame's step capped
  double last_ = 0.0;     // the clock's reading at the previous frame (or Begin)
  bool active_ = false;
};

}  // namespace eng
