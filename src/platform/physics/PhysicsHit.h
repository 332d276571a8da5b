// What Physics::Raycast reports about the nearest collider it hit.
#pragma once

#include <glm/vec3.hpp>

namespace eng {

class Collider;
class Rigidbody;
class Transform;

// The pointers stay valid until the end of the frame (destruction is deferred to then).
struct PhysicsHit {
  glm::vec3 point{0.0f};   // world position of the hit
  glm::vec3 normal{0.0f};  // unit surface normal, facing the ray's origin side
  float distance = 0.0f;   // from the ray's origin to point
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the collider's body, null for a static collider
  Transform* transform = nullptr;  // the collider's object
};

}  // namespace eng
