// Marks where the main camera's view corners meet the ground, so the visible area is known.
#include "camera/CameraLimiter.h"

#include <algorithm>

#include <glm/glm.hpp>

#include "core/VectorUtils.h"
#include "platform/Registry.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraComponent.h"

// Two jobs share the four viewport corners. OnFrame casts physics rays from the main camera and
// puts a marker at each hit, while KeepInside takes a goal and rotation from its caller, has
// GroundFootprint project the corners onto a flat plane, and turns the resulting rectangle into
// one shift per axis with ShiftInto. That second path changes no member, so it can be asked about
// positions where no camera stands.
void CameraLimiter::Describe(eng::TypeBuilder<CameraLimiter>& t) {
  t.Field("waterPlaneMask", &CameraLimiter::waterPlaneMask)
      .Field("frustumToWorld", &CameraLimiter::frustumToWorld)
      .Field("keepInside", &CameraLimiter::keepInside)
      .Field("boundsMin", &CameraLimiter::boundsMin)
      .Field("boundsMax", &CameraLimiter::boundsMax)
      .Field("groundHeight", &CameraLimiter::groundHeight)
      .Field("fieldOfView", &CameraLimiter::fieldOfView);
}

namespace {

// The shift along one axis that brings the span lo..hi inside min..max (centred when wider).
float ShiftInto(float lo, float hi, float min, float max) {
  // Tested first because a span that is too wide can never satisfy both edge tests below. For
  // 0..30 in 0..20 the shift is 10 - 15 = -5, giving -5..25, which sticks out equally at both
  // ends.
  if (hi - lo > max - min) return 0.5f * (min + max) - 0.5f * (lo + hi);
  if (lo < min) return min - lo;
  if (hi > max) return max - hi;
  return 0.f;
}

}  // namespace

bool CameraLimiter::GroundFootprint(const glm::vec3& position, const glm::quat& rotation, glm::vec4& rect) const {
  eng::CameraParams view;
  view.position = position;
  view.rotation = rotation;
  // The lens is this component's own field, not read from a live camera, so the two have to agree
  // for the bounds to fit the picture.
  view.fieldOfView = fieldOfView;
  view.pixelWidth = eng::Camera::screenWidth();
  view.pixelHeight = eng::Camera::screenHeight();
  static constexpr glm::vec2 kCorners[4] = {{0.f, 0.f}, {1.f, 0.f}, {0.f, 1.f}, {1.f, 1.f}};
  // Starts inverted so that the first corner replaces all four values. After a false return the
  // rectangle may be incomplete and must not be used.
  rect = glm::vec4(1e30f, 1e30f, -1e30f, -1e30f);
  for (const glm::vec2& corner : kCorners) {
    glm::vec3 onGround;
    if (!eng::IntersectHorizontalPlane(eng::ViewportPointToRay(view, corner), groundHeight, onGround)) return false;
    rect.x = std::min(rect.x, onGround.x);
    rect.y = std::min(rect.y, onGround.z);
    rect.z = std::max(rect.z, onGround.x);
    rect.w = std::max(rect.w, onGround.z);
  }
  return true;
}

glm::vec3 CameraLimiter::KeepInside(const glm::vec3& viewPosition, const glm::quat& rotation) const {
  glm::vec4 rect;
  if (!keepInside || !GroundFootprint(viewPosition, rotation, rect)) return viewPosition;
  // The footprint moves with the view on the ground plane, so one shift per axis is exact.
  return viewPosition + glm::vec3(ShiftInto(rect.x, rect.z, boundsMin.x, boundsMax.x), 0.f,
                                  ShiftInto(rect.y, rect.w, boundsMin.y, boundsMax.y));
}

void CameraLimiter::OnFrame() {
  // The loop below uses four slots without checking them, so a short list or an empty slot skips
  // the whole frame.
  if (frustumToWorld.size() < 4 || ContainsNull(frustumToWorld)) return;
  const eng::Camera* cam = eng::Camera::Main();
  if (!cam) return;
  static constexpr glm::vec2 kCorners[4] = {{0.f, 0.f}, {1.f, 0.f}, {0.f, 1.f}, {1.f, 1.f}};
  for (size_t i = 0; i < 4; ++i) {
    const eng::Ray ray = cam->ViewportPointToRay(kCorners[i]);
    if (eng::Physics::Raycast(ray.origin, ray.direction, hit, kMaxRayDistance, waterPlaneMask))
      frustumToWorld[i]->SetPosition(hit.point);
  }
}
