// The humanoid's procedural motions: idle, walk, sit, eat, stand up and carry, as poses over time.
#pragma once

#include "platform/animation/HumanoidPose.h"
#include "platform/animation/HumanoidProportions.h"
#include "platform/animation/HumanoidStyle.h"

namespace eng {

enum class HumanoidMotion {
  Rest,     // arms and legs straight down
  Idle,     // standing, breathing gently
  Walk,     // one walk cycle (both steps), looped
  Sit,      // seated on a chair, feet dangling
  Eat,      // seated, arms on the table, a bite with each hand in turn
  StandUp,  // from seated to standing, played once
  Carry,    // standing with both arms forward under a stack (meant for an Arms layer)
};

// The pose of `motion` `seconds` after it started. Looping motions wrap by their length;
// StandUp holds its last pose after its length.
void EvaluateHumanoidMotion(HumanoidMotion motion, float seconds, const HumanoidStyle& style,
                            const HumanoidProportions& body, HumanoidPose& out);

// Seconds of one cycle (looping motions) or of the whole motion (StandUp).
float HumanoidMotionLength(HumanoidMotion motion, const HumanoidStyle& style);

}  // namespace eng
