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
  // True from a Destroy of it (or of its object) until the end of the frame frees it;
  // component searches skip it meanwhile.
  bool IsDestroyPending() const { return destroyPending_; }

  // Starts a timed routine owned by this component: it runs at once up to its first wait.
  // Routines stop when the object is deactivated or destroyed. A routine cannot be started
  // while the object is inactive (it is dropped and an error logged).
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnStart() {}
  // The default per-frame hooks do nothing and say so: the scene then stops calling that
  // hook of this component (its type does not override it), so a frame only visits the
  // components that tick. An override must not call these defaults.
  virtual void OnPhysicsStep() { defaultHooks_ |= kTickPhysicsStep; }
  virtual void OnFrame() { defaultHooks_ |= kTickFrame; }
  virtual void OnLateFrame() { defaultHooks_ |= kTickLateFrame; }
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
  // The per-frame hooks, as indexes into the scene's tick lists and as bits of defaultHooks_.
  enum TickHook : uint8_t { kTickPhysicsStep = 1, kTickFrame = 2, kTickLateFrame = 4 };
  uint8_t defaultHooks_ = 0;                              // hooks seen to be the empty defaults
  size_t tickIndex_[3] = {SIZE_MAX, SIZE_MAX, SIZE_MAX};  // place in each tick list, or SIZE_MAX
};

}  // namespace eng
