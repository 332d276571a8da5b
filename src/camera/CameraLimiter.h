// Marks where the main camera's view corners meet the ground, so the visible area is known.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/RegistryFwd.h"
#include "platform/Transform.h"
#include "platform/physics/PhysicsHit.h"

// Each frame, with all four marker slots filled, a ray from the main camera through each
// viewport corner (0, 0), (1, 0), (0, 1), (1, 1), at most 1000 units long, is cast against
// the layers of waterPlaneMask; the marker of the same index moves to the hit point, and
// keeps its place when its ray misses.
//
// With keepInside on it also bounds a follow camera (a CameraFollower whose `limiter` is this
// component asks KeepInside for every goal it moves to): the ground that the view would show
// from the goal, the four corners of the picture projected onto the plane y = groundHeight,
// is held inside the rectangle boundsMin..boundsMax (world x, z) by moving the goal on the
// ground plane. Along an axis where the view is wider than the bounds it is centred on them.
class CameraLimiter : public eng::Component {
 public:
  static void Describe(eng::TypeBuilder<CameraLimiter>& t);

  static constexpr float kMaxRayDistance = 1000.f;

  uint32_t waterPlaneMask = 0xFFFFFFFFu;  // layer bits of the ground plane
  eng::PhysicsHit hit;                    // result of the last ray
  // Markers: bottom-left, bottom-right, top-left, top-right.
  std::vector<eng::Ref<eng::Transform>> frustumToWorld{4};

  bool keepInside = false;           // KeepInside bounds the goals it is given
  glm::vec2 boundsMin{-1e4f};        // the ground rectangle the view may show: x, z
  glm::vec2 boundsMax{1e4f};
  float groundHeight = 0.f;          // height of the ground plane the view is measured on
  float fieldOfView = 60.f;          // vertical lens of the bounded view, degrees

  // The view position to use instead of viewPosition so that a camera there, turned by
  // rotation, shows no ground outside the bounds (the picture's aspect is the screen's).
  // Unchanged when keepInside is off or when a corner of the picture looks above the
  // horizon (the ground it shows has no far edge to measure).
  glm::vec3 KeepInside(const glm::vec3& viewPosition, const glm::quat& rotation) const;
  // The ground rectangle (min x, min z, max x, max z) around the four corners of the picture
  // of a camera at position turned by rotation; false when a corner looks above the horizon.
  bool GroundFootprint(const glm::vec3& position, const glm::quat& rotation, glm::vec4& rect) const;

  void OnFrame() override;
};
