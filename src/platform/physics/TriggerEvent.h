// One trigger contact reported after a physics step.
#pragma once

#include "platform/physics/PhysicsIds.h"

namespace eng {

// Enter: the pair began to overlap during the step. Stay: it overlapped before and still
// does (reported every step after the Enter step). Exit: it overlapped before the step and
// no longer does, including because either collider or body was disabled.
enum class TriggerPhase { Enter, Stay, Exit };

// A trigger collider and another collider. Both objects are meant to hear of it.
struct TriggerEvent {
  TriggerPhase phase = TriggerPhase::Enter;
  ColliderId trigger;
  ColliderId other;
  void* triggerUserData = nullptr;
  void* otherUserData = nullptr;
};

}  // namespace eng
