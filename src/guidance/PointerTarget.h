// A place the player should go next: registers itself in the shared target set while active.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "guidance/PointerTargetsRuntimeRef.h"
#include "platform/Object.h"
#include "platform/RegistryFwd.h"
#include "platform/Routine.h"

namespace eng {
class Animator;
}

// Authored classification of a target; no behaviour depends on it.
enum class TargetType : int32_t { Global = 0, Closest = 1 };

// States: hidden and unregistered (after creation or Init) -> shown and registered (after
// Activation) -> closing and unregistered (after Deactivation). ObjectTaken closes the marker
// of a target that stays registered. Disabling the component or its object runs
// Deactivation, so a target never stays registered once it is switched off. The operations
// are called by authored events and animation events. A target whose object starts inactive
// is created by its first Activation and stays shown.
class PointerTarget : public eng::Component {
 public:
  static void Describe(eng::TypeBuilder<PointerTarget>& t);

  eng::Ref<PointerTargetsRuntimeRef> pointerTargetsRuntimeRef;  // the shared target set
  eng::Ref<eng::Animator> animator;  // the marker's animation ("Open", "Close"); may be absent
  TargetType targetType = TargetType::Global;
  bool showArrow = true;  // when false, the first child (the target's own arrow) is hidden on creation

  // Disables the animator and hides the target (which unregisters it).
  void Init();
  // Shows the target, resets its animator and registers it with needs-path true.
  void Activation();
  // Fires "Close" and unregisters the target; the object stays active.
  void Deactivation();
  // Fires "Close"; the target stays registered.
  void ObjectTaken();
  // Starts the routine that fires "Open" again once a 1-second countdown has run out.
  void ReActivateWithDelay();
  // True when the registered target nearest to refPos (3D distance, first registered on
  // ties) is this target's object. False for an empty set.
  bool IsClosest(const glm::vec3& refPos) const;

  void OnCreate() override;
  void OnDisable() override;

 private:
  // Counts down from 1 by the frame time once per frame; fires "Open" on the first frame on
  // which the countdown is no longer above 0.
  eng::Routine ReActivateRoutine();

  bool activating_ = false;  // inside Activation: the creation hook leaves the object shown
};
