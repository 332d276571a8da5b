// The rule deciding whether two colliders meet: enabled, layer matrix, overlapping heights.
#pragma once

#include <cstdint>
#include <vector>

#include <box2d/box2d.h>

#include "platform/physics/LayerMatrix.h"
#include "platform/physics/internal/PhysicsSlots.h"

namespace eng {

// Also Box2D's contact filter: solid contacts are made only between enabled, non-trigger
// colliders that meet. Triggers never get Box2D contacts; TriggerTracker finds their overlaps.
class ColliderFilter : public b2ContactFilter {
 public:
  explicit ColliderFilter(const std::vector<ColliderSlot>& colliders);

  // Both enabled, their layers allowed by the matrix and their height ranges overlapping.
  bool Meet(const ColliderSlot& a, const ColliderSlot& b) const;

  // The layer matrix of the world this filter serves.
  LayerMatrix layers;

  bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;

 private:
  const std::vector<ColliderSlot>& colliders_;
};

}  // namespace eng
