// Physics: ray casts through the system's world, reported as components.
#include "platform/physics/Physics.h"

#include <glm/geometric.hpp>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"

namespace eng {

// Forwards ray casts and settings to the one PhysicsSystem and turns a world hit into component
// pointers. A cast syncs the world first when the system asks for it, and the overload without a
// hit parameter shares the same path.
bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, PhysicsHit& hit, float maxDistance,
                      uint32_t layerMask) {
  // Written as a negation so that a NaN distance is refused too.
  if (glm::dot(direction, direction) <= 0.0f || !(maxDistance > 0.0f)) return false;
  PhysicsSystem& s = PhysicsSystem::Get();
  if (s.NeedsSync()) s.Sync();
  RaycastHit h;
  // The result lands in a local first, which leaves hit untouched on a miss.
  if (!s.world().Raycast(origin, direction, maxDistance, layerMask, h)) return false;
  hit.point = h.point;
  hit.normal = h.normal;
  hit.distance = h.distance;
  hit.collider = s.ColliderOfUserData(h.userData);
  // An unresolved collider still counts as a hit, with null pointers.
  hit.rigidbody = hit.collider ? hit.collider->attachedRigidbody() : nullptr;
  hit.transform = hit.collider ? &hit.collider->transform() : nullptr;
  return true;
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t layerMask) {
  PhysicsHit hit;
  return Raycast(origin, direction, hit, maxDistance, layerMask);
}

void Physics::SetLayerCollision(int layerA, int layerB, bool collide) {
  PhysicsSystem::Get().SetLayerCollision(layerA, layerB, collide);
}

bool Physics::GetLayerCollision(int layerA, int layerB) {
  return PhysicsSystem::Get().GetLayerCollision(layerA, layerB);
}

void Physics::SetQueriesHitTriggers(bool hit) { PhysicsSystem::Get().SetQueriesHitTriggers(hit); }

}  // namespace eng
