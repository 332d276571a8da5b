// The definition a physics body is created from, with its defaults.
#pragma once

#include <glm/vec3.hpp>

namespace eng {

enum class BodyType {
  Static,     // never moves; walls, tables, counters
  Kinematic,  // moved only by its velocity; pushes dynamic bodies, is never pushed
  Dynamic,    // moved by velocity, forces and contacts
};

// Everything a body starts with. Bodies live on the ground plane: only the x and z of
// vectors are used, and the rotation is about the vertical axis.
struct BodyDef {
  BodyType type = BodyType::Dynamic;
  glm::vec3 position{0.0f};   // world x and z; y is ignored
  float rotation = 0.0f;      // yaw in degrees about +Y; 0 faces +Z, 90 faces +X
  glm::vec3 velocity{0.0f};   // world units per second; y is ignored
  float angularVelocity = 0.0f;  // degrees per second about +Y
  float mass = 1.0f;          // > 0; dynamic bodies only, whatever their colliders' sizes
  float linearDamping = 0.0f;   // >= 0, per second ("drag"): v *= 1 / (1 + step * damping) each step
  float angularDamping = 0.05f; // >= 0, per second, same rule for the angular velocity
  bool freezeRotation = false;  // contacts and torques never turn the body
  bool enabled = true;          // a disabled body has no contacts, triggers or ray hits
  void* userData = nullptr;     // owned by the caller; handed back in queries
};

}  // namespace eng
