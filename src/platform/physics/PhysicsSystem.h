// The physics service of the frame loop: the world that Rigidbody and Collider components live in.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Engine.h"
#include "platform/Object.h"
#include "platform/physics/PhysicsWorld.h"

namespace eng {

class Collider;
class Rigidbody;
struct ColliderFrame;

// One process-wide system, installed into the frame loop by the first physics component that
// is enabled (Ensure). Each physics step of the loop, after the components' physics hooks:
//   1 Sync: bodies and colliders enabled since the last step enter the world, changed fields
//     and shapes are applied, static and kinematic objects' transforms go into the world and
//     dynamic bodies moved from code are teleported;
//   2 the world steps by the fixed step;
//   3 dynamic bodies' poses go back to their transforms (x, z and yaw; the height stays);
//   4 trigger contacts are delivered: exits first, then enters, then stays. The trigger's
//     object hears OnTriggerX(other collider), the other collider's object hears
//     OnTriggerX(trigger collider); when a collider's Rigidbody sits on another object, that
//     object hears it too. Only enabled components of active objects are told. A contact
//     whose collider has been destroyed is dropped.
//   5 volumes of colliders disabled before this step leave the world.
// Between the frame's last step and its late-frame hooks, each body whose pose the world
// writes (dynamic ones, and kinematic ones moved by MovePosition / MoveRotation) is shown at
// its pose blended by the fraction of a step the frame loop has not yet simulated, from its
// pose before the last step to its pose after it; the transform holds that shown pose through
// the late-frame hooks and drawing, and the physics pose again afterwards (unless code moved it
// meanwhile: that move stands, as a teleport). A body moved by code since its last step is
// shown where code put it, and blends from there after the next step.
// Unloading the scene clears the world; the layer matrix stays.
class PhysicsSystem final : public EngineSystem {
 public:
  // The process-wide system (not necessarily installed into the frame loop).
  static PhysicsSystem& Get();
  // The system, installed into the frame loop if it is not.
  static PhysicsSystem& Ensure();
  // Empties the world, forgets every component and restores the default layer matrix.
  static void ResetForTests();

  // The enabled Rigidbody that a collider belongs to: the nearest one on its object or its
  // ancestors, or null.
  static Rigidbody* FindOwner(const Collider& collider);

  PhysicsWorld& world() { return *world_; }
  const PhysicsWorld& world() const { return *world_; }

  // Layer matrix: whether colliders on the two layers (0..31) meet. All pairs meet by
  // default. Kept across scene loads. The world's contact filter holds the one table.
  void SetLayerCollision(int layerA, int layerB, bool collide);
  bool GetLayerCollision(int layerA, int layerB) const;
  // Whether ray casts see trigger colliders (default true).
  void SetQueriesHitTriggers(bool hit);

  // Brings the world up to date with the components (step 1 above, without the kinematic
  // moves). Ray casts call it when components came or went since the last sync.
  void Sync();
  bool NeedsSync() const { return dirty_; }

  // The collider component of a world collider's user data; null when it is gone.
  Collider* ColliderOfUserData(void* userData) const;

  // Component side: called from the hooks of the physics components.
  void Add(Rigidbody& body);
  void Remove(Rigidbody& body);
  void Add(Collider& collider);
  void Remove(Collider& collider);

  SystemOrder order() const override { return SystemOrder::Simulation; }
  void OnPhysicsStep(float fixedDelta) override;
  void OnInterpolate(float stepFraction) override;
  void OnPresented() override;
  void OnSceneUnload() override;

 private:
  PhysicsSystem();

  // Links a world collider (through its user data) to its component, which may be destroyed
  // before the world collider leaves.
  struct Link {
    Ref<Collider> collider;
    ColliderId id;
    bool inUse = false;
  };
  // A body or a collider (or both) that leaves the world after the next step's events.
  struct Retired {
    ColliderId collider;
    BodyId body;
  };

  void CreateBody(Rigidbody& rb);
  void RetireBody(Rigidbody& rb);
  void SyncBodyFields(Rigidbody& rb);
  void PushBodyPose(Rigidbody& rb, float dt);
  void PullBodyPose(Rigidbody& rb);
  void ShowBlendedPose(Rigidbody& rb, float stepFraction);
  static void RestorePhysicsPose(Rigidbody& rb);
  void SyncCollider(Collider& c, bool rehome);
  void CreateCollider(Collider& c, Rigidbody* owner, const ColliderFrame& frame, const ColliderDef& shape);
  void RetireCollider(Collider& c);
  void RemoveRetired(size_t count);
  uint32_t NewLink(Collider& c);
  void Deliver(TriggerPhase phase, Collider& self, Collider& other);
  template <class T>
  static void RemoveAt(std::vector<T*>& list, T& item);
  void ClearWorld();

  std::unique_ptr<PhysicsWorld> world_;
  std::vector<Rigidbody*> bodies_;
  std::vector<Collider*> colliders_;
  std::vector<Link> links_;
  std::vector<uint32_t> freeLinks_;
  std::vector<Retired> retired_;
  bool dirty_ = false;     // components came or went since the last sync
  bool rehome_ = false;    // a Rigidbody came or went: colliders may change owner
  bool queriesHitTriggers_ = true;
  bool showing_ = false;  // some transforms hold shown poses (between interpolation and presentation)
};

}  // namespace eng
