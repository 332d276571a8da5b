// Ray casts against extruded footprints and horizontal planes.
#include "platform/physics/internal/VolumeRaycast.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng {
namespace {

// Casts a 3D ray against a 2D footprint extruded between two heights, and against horizontal
// planes. RaycastVolume clips the ray to the height range first, then works on the ground plane: a
// clipped start inside the footprint means a top or bottom face, otherwise Box2D's 2D ray cast
// looks for a side.
constexpr float kParallel = 1e-7f;

b2Vec2 Footprint(const Ray3& ray, float t) {
  return b2Vec2(ray.origin.x + ray.direction.x * t, ray.origin.z + ray.direction.z * t);
}

}  // namespace

VolumeRayResult RaycastVolume(const b2Shape& shape, const b2Transform& xf, float minY,
                              float maxY, const Ray3& ray, float& t, glm::vec3& normal) {
  // The part of the ray inside the height slab.
  float slabIn = -std::numeric_limits<float>::infinity();
  float slabOut = std::numeric_limits<float>::infinity();
  // A nearly level ray would divide by almost zero; it lies wholly inside or outside the height
  // range.
  if (std::fabs(ray.direction.y) < kParallel) {
    if (ray.origin.y < minY || ray.origin.y > maxY) return VolumeRayResult::Miss;
  } else {
    const float t0 = (minY - ray.origin.y) / ray.direction.y;
    const float t1 = (maxY - ray.origin.y) / ray.direction.y;
    slabIn = std::min(t0, t1);
    slabOut = std::max(t0, t1);
  }
  const float ta = std::max(0.0f, slabIn);
  const float tb = std::min(ray.length, slabOut);
  if (ta > tb) return VolumeRayResult::Miss;

  const b2Vec2 pa = Footprint(ray, ta);
  if (shape.TestPoint(xf, pa)) {
    // With slabIn at or below 0, pa is the origin itself. From height 5 straight down onto heights
    // 0 to 2, slabIn is 3, so the top face is hit at t = 3.
    if (slabIn <= 0.0f) return VolumeRayResult::OriginInside;
    t = ta;  // through the top or the bottom face
    normal = glm::vec3(0.0f, ray.direction.y < 0.0f ? 1.0f : -1.0f, 0.0f);
    return VolumeRayResult::Hit;
  }
  const b2Vec2 pb = Footprint(ray, tb);
  // A vertical ray has a single point as footprint; that point is outside the shape, so no side
  // can be hit.
  if (b2DistanceSquared(pa, pb) < kParallel * kParallel) return VolumeRayResult::Miss;
  b2RayCastInput input;
  input.p1 = pa;
  input.p2 = pb;
  input.maxFraction = 1.0f;
  b2RayCastOutput output;
  if (!shape.RayCast(&output, input, xf, 0)) return VolumeRayResult::Miss;
  // The fraction runs from pa to pb: ta = 3, tb = 7 and fraction 0.25 give t = 4.
  t = ta + output.fraction * (tb - ta);
  normal = glm::vec3(output.normal.x, 0.0f, output.normal.y);
  return VolumeRayResult::Hit;
}

bool RaycastPlane(float height, const Ray3& ray, float& t, glm::vec3& normal) {
  if (std::fabs(ray.direction.y) < kParallel) return false;
  const float hit = (height - ray.origin.y) / ray.direction.y;
  // A plane through the origin or behind it is no hit.
  if (hit <= 0.0f || hit > ray.length) return false;
  t = hit;
  normal = glm::vec3(0.0f, ray.direction.y < 0.0f ? 1.0f : -1.0f, 0.0f);
  return true;
}

}  // namespace eng
