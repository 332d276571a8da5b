// A box volume: a rectangle footprint extruded over the box's height.
#pragma once

#include <glm/vec3.hpp>

#include "platform/physics/Collider.h"

namespace eng {

// Size and centre are in the object's local units, scaled by its world scale. The box turns
// only with the object's yaw: a pitched or rolled object keeps an upright box.
class BoxCollider : public Collider {
 public:
  glm::vec3 size{1.0f};    // full size along local x, y and z
  glm::vec3 center{0.0f};  // local offset of the box's centre

  void BuildShape(const ColliderFrame& frame, ColliderDef& def) const override;
};

}  // namespace eng
