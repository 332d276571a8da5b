// BoxCollider: the scaled box footprint and height range.
#include "platform/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/Transform.h"

namespace eng {

// Halves the world-scaled size into a footprint and a height range around the centre; PlaceInFrame
// supplies offset and yaw, and a mirrored (negative) scale counts as positive.
void BoxCollider::BuildShape(const ColliderFrame& frame, ColliderDef& def) const {
  const glm::vec3 s = glm::abs(transform().lossyScale() * size) * 0.5f;
  glm::vec3 c;
  PlaceInFrame(center, frame, c, def);
  def.shape = ColliderShape::Box;
  def.halfExtents = glm::vec2(std::max(s.x, kMinExtent), std::max(s.z, kMinExtent));
  def.minY = c.y - s.y;
  def.maxY = c.y + s.y;
}

}  // namespace eng
