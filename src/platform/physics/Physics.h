// The physics queries game code calls: ray casts against the colliders of the scene.
#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "platform/physics/PhysicsHit.h"
#include "platform/physics/PhysicsWorld.h"

namespace eng {

// Static facade over PhysicsSystem. Ray casts see enabled colliders of active objects as
// they stood after the last physics step, plus colliders enabled since; a collider moved
// from code since the last step is seen where it was. Volumes are footprints extruded over
// their height range (a volume that contains the origin is not hit); PlaneCollider planes
// are hit from both sides. Trigger colliders are hit unless SetQueriesHitTriggers(false).
class Physics {
 public:
  static constexpr uint32_t kAllLayers = PhysicsWorld::kAllLayers;
  static constexpr float kMaxDistance = PhysicsWorld::kMaxRayDistance;

  // The nearest hit along direction (any non-zero length) within maxDistance, on the layers
  // whose bit is set in layerMask. False (hit untouched) when nothing is hit.
  static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, PhysicsHit& hit,
                      float maxDistance = kMaxDistance, uint32_t layerMask = kAllLayers);
  static bool Raycast(const glm::vec3& origin, const glm::vec3& direction,
                      float maxDistance = kMaxDistance, uint32_t layerMask = kAllLayers);

  // The mask with only layer's bit set (layer 0..31).
  static constexpr uint32_t LayerBit(int layer) { return 1u << layer; }

  // The layer matrix (see PhysicsSystem::SetLayerCollision).
  static void SetLayerCollision(int layerA, int layerB, bool collide);
  static bool GetLayerCollision(int layerA, int layerB);
  static void SetQueriesHitTriggers(bool hit);
};

}  // namespace eng
