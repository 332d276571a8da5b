// Internal state of PhysicsWorld shared by its implementation files (not a public header).
#pragma once

#include <cstdint>
#include <vector>

#include <box2d/box2d.h>

#include "platform/physics/internal/ColliderFilter.h"
#include "platform/physics/internal/PhysicsSlots.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/internal/TriggerTracker.h"

namespace eng {

struct PhysicsWorld::Impl {
  explicit Impl(const PhysicsSettings& s);

  PhysicsSettings settings;
  std::vector<BodySlot> bodies;
  std::vector<uint32_t> freeBodies;
  std::vector<ColliderSlot> colliders;
  std::vector<uint32_t> freeColliders;
  std::vector<uint32_t> planes;  // collider slots of Plane colliders
  ColliderFilter filter;         // declared before world: the world refers to it
  b2World world;
  int bodyCount = 0;
  // Height bounds of every volume collider ever added (never shrunk); ray casts search
  // only the part of a ray inside them.
  float volumeMinY = 0.0f;
  float volumeMaxY = 0.0f;
  bool anyVolume = false;
  TriggerTracker triggers;
  std::vector<TriggerEvent> events;

  struct RayCandidate {
    uint32_t collider;
    float t;
    glm::vec3 normal;
  };
  mutable std::vector<RayCandidate> rayCandidates;
  mutable uint32_t rayCounter = 0;

  BodySlot* Body(BodyId id);
  const BodySlot* Body(BodyId id) const;
  ColliderSlot* Collider(ColliderId id);
  const ColliderSlot* Collider(ColliderId id) const;
  ColliderId IdOf(uint32_t colliderSlot) const {
    return ColliderId{colliderSlot, colliders[colliderSlot].generation};
  }
  BodyId BodyIdOf(uint32_t bodySlot) const { return BodyId{bodySlot, bodies[bodySlot].generation}; }
  // Re-evaluates existing contacts of the collider after a filter-relevant change.
  void Refilter(ColliderSlot& c);
  // Sets the body's mass to its slot's mass, keeping the shape-derived inertia ratio.
  void ApplyMass(BodySlot& b);
};

}  // namespace eng
