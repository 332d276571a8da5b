// The rule deciding whether two colliders meet, and Box2D's contact filter built on it.
#include "platform/physics/ColliderFilter.h"

#include "platform/Assert.h"

namespace eng {

ColliderFilter::ColliderFilter(const std::vector<ColliderSlot>& colliders) : colliders_(colliders) {
  for (uint32_t& m : layerMasks_) m = 0xffffffffu;
}

bool ColliderFilter::Meet(const ColliderSlot& a, const ColliderSlot& b) const {
  if (!a.enabled || !b.enabled) return false;
  if ((layerMasks_[a.layer] & (1u << b.layer)) == 0) return false;
  return a.minY <= b.maxY && b.minY <= a.maxY;
}

void ColliderFilter::SetLayerCollision(int layerA, int layerB, bool collide) {
  ENG_ASSERT(layerA >= 0 && layerA < 32 && layerB >= 0 && layerB < 32, "layers are 0..31");
  const uint32_t bitA = 1u << layerA;
  const uint32_t bitB = 1u << layerB;
  if (collide) {
    layerMasks_[layerA] |= bitB;
    layerMasks_[layerB] |= bitA;
  } else {
    layerMasks_[layerA] &= ~bitB;
    layerMasks_[layerB] &= ~bitA;
  }
}

bool ColliderFilter::GetLayerCollision(int layerA, int layerB) const {
  ENG_ASSERT(layerA >= 0 && layerA < 32 && layerB >= 0 && layerB < 32, "layers are 0..31");
  return (layerMasks_[layerA] & (1u << layerB)) != 0;
}

bool ColliderFilter::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) {
  const ColliderSlot& a = colliders_[ColliderSlotOf(fixtureA)];
  const ColliderSlot& b = colliders_[ColliderSlotOf(fixtureB)];
  if (a.trigger || b.trigger) return false;
  return Meet(a, b);
}

}  // namespace eng
