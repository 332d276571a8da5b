// PlaneCollider: the horizontal plane at the object's height.
#include "platform/physics/PlaneCollider.h"

#include "platform/Transform.h"

namespace eng {

void PlaneCollider::BuildShape(const ColliderFrame& frame, ColliderDef& def) const {
  glm::vec3 c;
  PlaceInFrame(center, frame, c, def);
  def.shape = ColliderShape::Plane;
  def.minY = c.y;
  def.maxY = c.y;
}

}  // namespace eng
