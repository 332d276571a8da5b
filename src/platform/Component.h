// Base class of every behaviour attached to a scene object, with its lifecycle hooks.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Object.h"

namespace eng {

class GameObject;
class Transform;
class Collider;
class Routine;

// Identifies a started timed routine; stale ids are ignored.
struct RoutineId {
  uint32_t index = 0;
  uint32_t generation = 0;
  bool IsValid() const { return generation != 0; }
};

// Hooks run in this order over a component's life:
//   OnCreate    once, when its object is first active in the hierarchy
//   OnEnable    each time it becomes enabled and active
//   OnStart     once, before its first OnFrame
//   OnPhysicsStep, OnFrame, OnLateFrame   while enabled and active
//   OnDisable   each time it stops being enabled and active (also before destruction)
//   OnDestroy   once, when destroyed, if OnCreate ran
//   OnTriggerEnter / Stay / Exit   trigger contacts of a collider on its object
class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const { return hookEnabled_; }

  // Starts a timed routine owned by this component: it runs at once up to its first wait.
  // Routines stop when the object is deactivated or destroyed. A routine cannot be started
  // while the object is inactive (it is dropped and an error logged).
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnStart() {}
  virtual void OnPhysicsStep() {}
  virtual void OnFrame() {}
  virtual void OnLateFrame() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}

 private:
  friend class GameObject;
  friend class Scene;

  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool hookEnabled_ = false;
  bool started_ = false;
  bool destroyPending_ = false;
  bool queuedForStart_ = false;
  size_t tickIndex_ = SIZE_MAX;
};

}  // namespace eng
