// Marks where the main camera's view corners meet the ground, so the visible area is known.
#include "camera/CameraLimiter.h"

#include <glm/glm.hpp>

#include "core/VectorUtils.h"
#include "platform/physics/Physics.h"
#include "platform/render/CameraComponent.h"

void CameraLimiter::Describe(eng::TypeBuilder<CameraLimiter>& t) {
  t.Field("waterPlaneMask", &CameraLimiter::waterPlaneMask).Field("frustumToWorld", &CameraLimiter::frustumToWorld);
}

void CameraLimiter::OnFrame() {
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
