// The definition a collider is created from, with its defaults.
#pragma once

#include <glm/vec2.hpp>

namespace eng {

// Shapes are footprints on the ground plane, extruded over the collider's height range.
enum class ColliderShape {
  Box,      // rectangle of halfExtents
  Sphere,   // circle of radius
  Capsule,  // upright capsule: circle of radius; lying along local x when halfLength > 0
  Plane,    // unbounded horizontal plane y = minY; seen only by ray casts, never collides
};

// A collider of a body. Vectors named "(x, z)" hold world or body-local x in .x and z in .y.
struct ColliderDef {
  ColliderShape shape = ColliderShape::Box;
  glm::vec2 halfExtents{0.5f, 0.5f};  // Box: half size along local (x, z); each > 0
  float radius = 0.5f;                // Sphere, Capsule: > 0
  float halfLength = 0.0f;            // Capsule: half distance between the cap centres, >= 0
  glm::vec2 offset{0.0f};             // (x, z) of the footprint centre in the body's frame
  float rotation = 0.0f;              // yaw of the footprint in the body's frame, degrees
  float minY = 0.0f;                  // world height range of the volume, minY <= maxY;
  float maxY = 2.0f;                  // two colliders meet only where their ranges overlap
  bool trigger = false;   // reports overlaps as trigger events instead of colliding
  int layer = 0;          // 0..31; see PhysicsWorld::SetLayerCollision and ray cast masks
  bool enabled = true;    // a disabled collider neither collides, triggers nor is hit by rays
  float friction = 0.0f;     // >= 0; 0 lets bodies slide along walls
  float restitution = 0.0f;  // 0..1; 0 means no bounce
  void* userData = nullptr;  // owned by the caller; handed back in events and hits
};

}  // namespace eng
