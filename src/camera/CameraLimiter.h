// Marks where the main camera's view corners meet the ground, so the visible area is known.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Registry.h"
#include "platform/Transform.h"
#include "platform/physics/PhysicsHit.h"

// Each frame, with all four marker slots filled, a ray from the main camera through each
// viewport corner (0, 0), (1, 0), (0, 1), (1, 1), at most 1000 units long, is cast against
// the layers of waterPlaneMask; the marker of the same index moves to the hit point, and
// keeps its place when its ray misses.
class CameraLimiter : public eng::Component {
 public:
  static void Describe(eng::TypeBuilder<CameraLimiter>& t);

  static constexpr float kMaxRayDistance = 1000.f;

  uint32_t waterPlaneMask = 0xFFFFFFFFu;  // layer bits of the ground plane
  eng::PhysicsHit hit;                    // result of the last ray
  // Markers: bottom-left, bottom-right, top-left, top-right.
  std::vector<eng::Ref<eng::Transform>> frustumToWorld{4};

  void OnFrame() override;
};
