// The start-up colour's cover over the first drawn frames.
#include "platform/render/StartupFade.h"

#include <algorithm>

namespace eng {

// Adds up capped frame steps and returns the start-up colour with the share still left as alpha.
void StartupFade::Begin(const Color& color, double seconds, double now) {
  color_ = Color(color.r, color.g, color.b, 0.f);
  seconds_ = seconds;
  elapsed_ = 0.0;
  last_ = now;
  active_ = seconds > 0.0;
}

Color StartupFade::Next(double now) {
  // color_ was stored with alpha 0, so a finished fade covers nothing.
  if (!active_) return color_;
  // A clock reading that goes backwards counts as no step.
  elapsed_ += std::clamp(now - last_, 0.0, kLongestStep);
  last_ = now;
  const double cover = std::clamp(1.0 - elapsed_ / seconds_, 0.0, 1.0);
  if (cover <= 0.0) active_ = false;
  return Color(color_.r, color_.g, color_.b, static_cast<float>(cover));
}

}  // namespace eng
