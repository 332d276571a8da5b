// Internal bookkeeping of bodies and colliders and the ground-plane mapping to Box2D.
#pragma once

#include <cstdint>

#include <box2d/box2d.h>
#include <glm/vec3.hpp>

#include "platform/physics/ColliderDef.h"

namespace eng {

constexpr uint32_t kNoSlot = 0xffffffffu;
// A capsule lying down is a box and two circles; every other shape is one fixture.
constexpr int kMaxFixturesPerCollider = 3;

// Ground-plane mapping: world (x, z) is Box2D (x, y); a yaw of +θ degrees about +Y is a
// Box2D angle of −θ radians.
inline b2Vec2 ToB2(const glm::vec3& v) { return b2Vec2(v.x, v.z); }
inline glm::vec3 FromB2(const b2Vec2& v) { return glm::vec3(v.x, 0.0f, v.y); }
float YawToB2Angle(float yawDegrees);
float B2AngleToYaw(float angle);

// Every fixture's user data holds its collider slot + 1.
inline uintptr_t FixtureTag(uint32_t colliderSlot) { return uintptr_t{colliderSlot} + 1; }
inline uint32_t ColliderSlotOf(const b2Fixture* f) {
  return static_cast<uint32_t>(const_cast<b2Fixture*>(f)->GetUserData().pointer - 1);
}

struct BodySlot {
  b2Body* body = nullptr;  // null while the slot is free
  uint32_t generation = 1;
  void* userData = nullptr;
  float mass = 1.0f;
  uint32_t firstCollider = kNoSlot;  // list through ColliderSlot::nextInBody
};

struct ColliderSlot {
  bool inUse = false;
  uint32_t generation = 1;
  uint32_t body = kNoSlot;
  uint32_t nextInBody = kNoSlot;
  ColliderShape shape = ColliderShape::Box;
  bool trigger = false;
  bool enabled = true;
  int layer = 0;
  float minY = 0.0f;
  float maxY = 0.0f;
  void* userData = nullptr;
  b2Fixture* fixtures[kMaxFixturesPerCollider] = {};
  int fixtureCount = 0;
  mutable uint32_t rayStamp = 0;  // ray cast in which the origin was found inside
};

}  // namespace eng
