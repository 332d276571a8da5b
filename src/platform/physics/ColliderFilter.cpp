// The rule deciding whether two colliders meet, and Box2D's contact filter built on it.
#include "platform/physics/internal/ColliderFilter.h"

namespace eng {

ColliderFilter::ColliderFilter(const std::vector<ColliderSlot>& colliders) : colliders_(colliders) {}

bool ColliderFilter::Meet(const ColliderSlot& a, const ColliderSlot& b) const {
  if (!a.enabled || !b.enabled) return false;
  if (!layers.Meet(a.layer, b.layer)) return false;
  return a.minY <= b.maxY && b.minY <= a.maxY;
}

bool ColliderFilter::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) {
  const ColliderSlot& a = colliders_[ColliderSlotOf(fixtureA)];
  const ColliderSlot& b = colliders_[ColliderSlotOf(fixtureB)];
  if (a.trigger || b.trigger) return false;
  return Meet(a, b);
}

}  // namespace eng
