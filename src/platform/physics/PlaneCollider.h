// An unbounded horizontal plane for ray casts: the ground that camera rays hit.
#pragma once

#include <glm/vec3.hpp>

#include "platform/physics/Collider.h"

namespace eng {

// The plane y = object height + center.y. It never collides and never triggers; ray casts
// hit it from above and from below.
class PlaneCollider : public Collider {
 public:
  glm::vec3 center{0.0f};  // only y is used: height above the object's origin, local units

  void BuildShape(const ColliderFrame& frame, ColliderDef& def) const override;
};

}  // namespace eng
