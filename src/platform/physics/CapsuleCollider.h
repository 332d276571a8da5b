// A capsule volume: upright (a circle footprint) or lying along the object's x or z axis.
#pragma once

#include <glm/vec3.hpp>

#include "platform/physics/Collider.h"

namespace eng {

// The axis the capsule's height runs along, in the object's local frame.
enum class CapsuleDirection { X, Y, Z };

// Upright (Y): a circle of radius over height. Lying (X or Z): a rounded rectangle of length
// height, radius thick, over a height range of twice the radius. Sizes are scaled by the
// object's world scale (the radius by the larger of the two axes across the capsule).
class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;     // > 0, local units
  float height = 2.0f;     // end to end, caps included; at least 2 * radius in effect
  glm::vec3 center{0.0f};  // local offset of the capsule's centre
  CapsuleDirection direction = CapsuleDirection::Y;

  void BuildShape(const ColliderFrame& frame, ColliderDef& def) const override;
};

}  // namespace eng
