// What a physics ray cast reports about the nearest volume it hit.
#pragma once

#include <glm/vec3.hpp>

#include "platform/physics/PhysicsIds.h"

namespace eng {

struct RaycastHit {
  glm::vec3 point{0.0f};   // world position of the hit
  glm::vec3 normal{0.0f};  // unit surface normal at the hit, facing the ray's origin side
  float distance = 0.0f;   // from the ray's origin to point
  ColliderId collider;
  BodyId body;
  void* userData = nullptr;  // the collider's user data
};

}  // namespace eng
