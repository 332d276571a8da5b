// Rigid bodies, colliders, trigger contacts and ray casts on the ground plane.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/physics/BodyDef.h"
#include "platform/physics/ColliderDef.h"
#include "platform/physics/LayerMatrix.h"
#include "platform/physics/PhysicsIds.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/TriggerEvent.h"

namespace eng {

struct PhysicsSettings {
  int velocityIterations = 8;  // solver passes per step, >= 1
  int positionIterations = 3;  // >= 1
  int bodyCapacity = 256;      // slots reserved up front; more are added on demand
  int colliderCapacity = 512;
  bool queriesHitTriggers = true;  // whether ray casts see trigger colliders
};

// A 2D simulation of the world's ground plane: world x and z are the simulated plane, there
// is no gravity, and every body turns only about the vertical axis. Colliders have a height
// range so that ray casts can hit them as 3D volumes. Step runs at the frame loop's fixed
// step; after each Step the trigger events of that step are available until the next.
//
// Layers: every collider is on one layer (0..31). Two colliders meet (collide or trigger)
// only when the layer matrix allows their pair; every pair is allowed by default.
//
// Handles stay valid until their body is destroyed; destroying a body destroys its colliders.
// Functions taking a stale or null handle do nothing and return defaults.
class PhysicsWorld {
 public:
  explicit PhysicsWorld(const PhysicsSettings& settings = {});
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // Advances the simulation by dt seconds (> 0), then computes this step's trigger events.
  void Step(float dt);

  // Trigger events of the last Step, ordered by trigger collider, then other collider.
  // The list is not changed by destroying or disabling anything before the next Step.
  const std::vector<TriggerEvent>& TriggerEvents() const;

  // Bodies.
  BodyId CreateBody(const BodyDef& def);
  // Destroys the body and its colliders. Their trigger pairs vanish without Exit events.
  void DestroyBody(BodyId body);
  bool IsValid(BodyId body) const;
  int BodyCount() const;

  BodyType GetBodyType(BodyId body) const;
  void SetBodyEnabled(BodyId body, bool enabled);
  bool IsBodyEnabled(BodyId body) const;
  void* GetBodyUserData(BodyId body) const;
  void SetBodyUserData(BodyId body, void* userData);

  // Position and velocity are world vectors; their y is ignored on the way in and 0 on the
  // way out. SetPosition and SetRotation teleport the body.
  glm::vec3 GetPosition(BodyId body) const;
  void SetPosition(BodyId body, const glm::vec3& position);
  glm::vec3 GetVelocity(BodyId body) const;
  void SetVelocity(BodyId body, const glm::vec3& velocity);
  // Rotation: yaw in degrees about +Y in (-180, 180]; 0 faces +Z, 90 faces +X.
  float GetRotation(BodyId body) const;
  void SetRotation(BodyId body, float yawDegrees);
  // Degrees per second about +Y (positive turns +Z toward +X). Ignored while rotation is frozen.
  float GetAngularVelocity(BodyId body) const;
  void SetAngularVelocity(BodyId body, float degreesPerSecond);

  // Forces act during the next Step only. AddAcceleration applies mass × acceleration, so the
  // change of velocity does not depend on the mass. Dynamic bodies only.
  void AddForce(BodyId body, const glm::vec3& force);
  void AddAcceleration(BodyId body, const glm::vec3& acceleration);

  float GetMass(BodyId body) const;
  void SetMass(BodyId body, float mass);
  float GetLinearDamping(BodyId body) const;
  void SetLinearDamping(BodyId body, float damping);
  void SetAngularDamping(BodyId body, float damping);
  bool IsRotationFrozen(BodyId body) const;
  void SetFreezeRotation(BodyId body, bool freeze);

  // Colliders.
  ColliderId AddCollider(BodyId body, const ColliderDef& def);
  // Removes one collider; its trigger pairs vanish without Exit events.
  void RemoveCollider(ColliderId collider);
  bool IsValid(ColliderId collider) const;
  BodyId GetColliderBody(ColliderId collider) const;
  void* GetColliderUserData(ColliderId collider) const;
  void SetColliderUserData(ColliderId collider, void* userData);
  // A disabled collider neither collides, triggers nor is hit by rays; if it was inside a
  // trigger, the next Step reports the Exit.
  void SetColliderEnabled(ColliderId collider, bool enabled);
  bool IsColliderEnabled(ColliderId collider) const;
  bool IsTrigger(ColliderId collider) const;
  int GetColliderLayer(ColliderId collider) const;
  void SetColliderLayer(ColliderId collider, int layer);
  void SetColliderHeightRange(ColliderId collider, float minY, float maxY);

  // Layer matrix. Changing it takes effect from the next Step.
  void SetLayerCollision(int layerA, int layerB, bool collide);
  bool GetLayerCollision(int layerA, int layerB) const;
  const LayerMatrix& layers() const;
  void SetLayers(const LayerMatrix& layers);

  // Ray casts. The ray starts at origin and runs along direction (any non-zero length) for at
  // most maxDistance (capped at kMaxRayDistance). It hits enabled colliders whose layer bit is
  // set in layerMask: body volumes (footprint × height range) and planes. A volume that
  // contains the origin is not hit. Returns true and fills hit with the nearest hit.
  static constexpr float kMaxRayDistance = 10000.0f;
  static constexpr uint32_t kAllLayers = 0xffffffffu;
  bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
               uint32_t layerMask, RaycastHit& hit) const;
  void SetQueriesHitTriggers(bool hit);
  bool QueriesHitTriggers() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
