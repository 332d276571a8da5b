// SphereCollider: the scaled circle footprint and height range.
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/Transform.h"

namespace eng {

// Describes the sphere as a circle with a height range; the largest absolute scale axis counts, so
// radius 0.5 at scale (1, -3, 2) gives r = 1.5, and kMinExtent keeps r from reaching zero.
void SphereCollider::BuildShape(const ColliderFrame& frame, ColliderDef& def) const {
  const glm::vec3 s = glm::abs(transform().lossyScale());
  const float r = std::max(std::fabs(radius) * std::max({s.x, s.y, s.z}), kMinExtent);
  glm::vec3 c;
  PlaceInFrame(center, frame, c, def);
  def.shape = ColliderShape::Sphere;
  def.radius = r;
  def.halfLength = 0.0f;
  def.minY = c.y - r;
  def.maxY = c.y + r;
}

}  // namespace eng
