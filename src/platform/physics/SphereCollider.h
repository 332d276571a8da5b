// A sphere volume: a circle footprint extruded over the sphere's diameter.
#pragma once

#include <glm/vec3.hpp>

#include "platform/physics/Collider.h"

namespace eng {

// The radius is scaled by the largest axis of the object's world scale.
class SphereCollider : public Collider {
 public:
  float radius = 0.5f;     // > 0, local units
  glm::vec3 center{0.0f};  // local offset of the sphere's centre

  void BuildShape(const ColliderFrame& frame, ColliderDef& def) const override;
};

}  // namespace eng
