// Ray casts of the physics world against collider volumes and planes.
#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/internal/PhysicsWorldImpl.h"
#include "platform/physics/internal/VolumeRaycast.h"

namespace eng {
namespace {

// Finds the nearest accepted collider along a ray. Raycast tests the plane colliders directly,
// then has Box2D report fixtures near the ray's footprint, which VolumeQuery tests as extruded
// volumes. Hits are collected first and judged afterwards, because a collider with several
// fixtures may be hit through one before another is found to contain the origin. The candidate
// list and ray counter are mutable state of the world, shared by its ray casts, so two casts on
// one world must not run at the same time.
bool Accepts(const PhysicsWorld::Impl& w, const ColliderSlot& c, uint32_t layerMask) {
  if (!c.inUse || !c.enabled || (layerMask & (1u << c.layer)) == 0) return false;
  if (c.trigger && !w.settings.queriesHitTriggers) return false;
  return w.bodies[c.body].body->IsEnabled();
}

// Collects the volume hits of the fixtures whose boxes overlap the ray's footprint, and marks
// the colliders that contain the origin.
class VolumeQuery : public b2QueryCallback {
 public:
  VolumeQuery(const PhysicsWorld::Impl& w, const Ray3& ray, uint32_t layerMask)
      : w_(w), ray_(ray), layerMask_(layerMask) {}

  bool ReportFixture(b2Fixture* fixture) override {
    const uint32_t slot = ColliderSlotOf(fixture);
    const ColliderSlot& c = w_.colliders[slot];
    if (!Accepts(w_, c, layerMask_)) return true;
    float t = 0.0f;
    glm::vec3 normal(0.0f);
    switch (RaycastVolume(*fixture->GetShape(), fixture->GetBody()->GetTransform(), c.minY, c.maxY,
                          ray_, t, normal)) {
      // Stamping with the number of this cast means that marks from earlier casts need no
      // clearing.
      case VolumeRayResult::OriginInside: c.rayStamp = w_.rayCounter; break;
      case VolumeRayResult::Hit: w_.rayCandidates.push_back({slot, t, normal}); break;
      case VolumeRayResult::Miss: break;
    }
    return true;
  }

 private:
  const PhysicsWorld::Impl& w_;
  const Ray3& ray_;
  uint32_t layerMask_;
};

}  // namespace

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           uint32_t layerMask, RaycastHit& hit) const {
  const Impl& w = *impl_;
  const float dirLength = glm::length(direction);
  // Written as negated comparisons so that NaN is rejected along with zero and negative values.
  if (!(dirLength > 0.0f) || !(maxDistance > 0.0f)) return false;
  const Ray3 ray{origin, direction / dirLength, std::min(maxDistance, kMaxRayDistance)};
  // Skips 0 when the counter wraps, since 0 is the stamp of a collider never marked; otherwise
  // such colliders would all seem to contain the origin.
  if (++w.rayCounter == 0) w.rayCounter = 1;

  float best = std::numeric_limits<float>::infinity();
  uint32_t bestSlot = kNoSlot;
  glm::vec3 bestNormal(0.0f);
  for (uint32_t slot : w.planes) {
    float t = 0.0f;
    glm::vec3 normal(0.0f);
    if (Accepts(w, w.colliders[slot], layerMask) &&
        RaycastPlane(w.colliders[slot].minY, ray, t, normal) && t < best) {
      best = t;
      bestSlot = slot;
      bestNormal = normal;
    }
  }

  if (w.anyVolume) {
    // Only the part of the ray within the heights of all volumes can hit one.
    float t0 = 0.0f;
    float t1 = ray.length;
    if (std::fabs(ray.direction.y) > 1e-7f) {
      // From height 10 with direction.y = -0.5 and volumes between 0 and 2, a = 20 and b = 16, so
      // only t from 16 to 20 is searched if the ray is that long.
      const float a = (w.volumeMinY - ray.origin.y) / ray.direction.y;
      const float b = (w.volumeMaxY - ray.origin.y) / ray.direction.y;
      t0 = std::max(t0, std::min(a, b));
      t1 = std::min(t1, std::max(a, b));
    } else if (ray.origin.y < w.volumeMinY || ray.origin.y > w.volumeMaxY) {
      // Makes the interval empty, so a level ray above or below all volumes skips the query.
      t1 = -1.0f;
    }
    if (t0 <= t1) {
      const glm::vec3 p0 = ray.origin + ray.direction * t0;
      const glm::vec3 p1 = ray.origin + ray.direction * t1;
      // Gives the box some width even when the ray is vertical or runs along an axis.
      constexpr float kPad = 1e-3f;
      b2AABB box;
      box.lowerBound.Set(std::min(p0.x, p1.x) - kPad, std::min(p0.z, p1.z) - kPad);
      box.upperBound.Set(std::max(p0.x, p1.x) + kPad, std::max(p0.z, p1.z) + kPad);
      w.rayCandidates.clear();
      VolumeQuery query(w, ray, layerMask);
      w.world.QueryAABB(&query, box);
      for (const Impl::RayCandidate& c : w.rayCandidates) {
        // Drops every hit on a collider that contains the origin, whichever fixture it came from.
        // On equal distances the earlier find stays, so a plane wins over a volume.
        if (w.colliders[c.collider].rayStamp == w.rayCounter || c.t >= best) continue;
        best = c.t;
        bestSlot = c.collider;
        bestNormal = c.normal;
      }
    }
  }

  // On a miss the caller's hit is left untouched.
  if (bestSlot == kNoSlot) return false;
  const ColliderSlot& c = w.colliders[bestSlot];
  hit.point = ray.origin + ray.direction * best;
  hit.normal = bestNormal;
  // The direction was normalised, so the ray parameter is already the distance in world units.
  hit.distance = best;
  hit.collider = ColliderId{bestSlot, c.generation};
  hit.body = w.BodyIdOf(c.body);
  hit.userData = c.userData;
  return true;
}

}  // namespace eng
