// The fixed-offset follow rig: goal, easing and snapping.
#include "dev/FixedFollowCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/Registry.h"
#include "platform/Time.h"

// Places a rig at a clamped focus point plus an offset. Goal computes that place and needs a
// target, so Snap and OnLateFrame test for one first; Snap jumps there, OnLateFrame closes part of
// the gap.
void FixedFollowCamera::Describe(eng::TypeBuilder<FixedFollowCamera>& t) {
  t.Field("target", &FixedFollowCamera::target)
      .Field("offset", &FixedFollowCamera::offset)
      .Field("followSharpness", &FixedFollowCamera::followSharpness)
      .Field("focusMin", &FixedFollowCamera::focusMin)
      .Field("focusMax", &FixedFollowCamera::focusMax)
      .Op("Snap", &FixedFollowCamera::Snap);
}

glm::vec3 FixedFollowCamera::Goal() const {
  glm::vec3 focus = target->position();
  // The inner max keeps the upper bound from falling below the lower one, which std::clamp
  // requires: bounds of 5 and 2 both become 5.
  focus.x = std::clamp(focus.x, focusMin.x, std::max(focusMin.x, focusMax.x));
  focus.z = std::clamp(focus.z, focusMin.y, std::max(focusMin.y, focusMax.y));
  return focus + offset;
}

void FixedFollowCamera::Snap() {
  if (target) transform().SetPosition(Goal());
}

void FixedFollowCamera::OnLateFrame() {
  if (!target) return;
  if (followSharpness <= 0.f) {
    Snap();
    return;
  }
  // At sharpness 6 and a 1/60 s frame, k is 1 - e^-0.1, about 0.095.
  const float k = 1.f - std::exp(-followSharpness * eng::Time::deltaTime());
  const glm::vec3 p = transform().position();
  transform().SetPosition(p + (Goal() - p) * k);
}
