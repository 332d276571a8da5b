// CapsuleCollider: the scaled upright or lying capsule footprint and height range.
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/Transform.h"

namespace eng {

void CapsuleCollider::BuildShape(const ColliderFrame& frame, ColliderDef& def) const {
  const glm::vec3 s = glm::abs(transform().lossyScale());
  glm::vec3 c;
  PlaceInFrame(center, frame, c, def);
  def.shape = ColliderShape::Capsule;
  if (direction == CapsuleDirection::Y) {
    const float r = std::max(std::fabs(radius) * std::max(s.x, s.z), kMinExtent);
    const float halfHeight = std::max(std::fabs(height) * s.y * 0.5f, r);
    def.radius = r;
    def.halfLength = 0.0f;
    def.minY = c.y - halfHeight;
    def.maxY = c.y + halfHeight;
    return;
  }
  // Lying: the footprint's own x runs along the capsule, so a Z capsule turns by -90.
  const bool alongX = direction == CapsuleDirection::X;
  const float across = alongX ? std::max(s.y, s.z) : std::max(s.x, s.y);
  const float r = std::max(std::fabs(radius) * across, kMinExtent);
  const float halfHeight = std::max(std::fabs(height) * (alongX ? s.x : s.z) * 0.5f, r);
  def.radius = r;
  def.halfLength = halfHeight - r;
  if (!alongX) def.rotation = def.rotation - 90.0f <= -180.0f ? def.rotation + 270.0f : def.rotation - 90.0f;
  def.minY = c.y - r;
  def.maxY = c.y + r;
}

}  // namespace eng
