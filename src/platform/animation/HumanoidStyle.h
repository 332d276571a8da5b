// How the procedural humanoid moves: cycle lengths and swing amplitudes, authored per character.
#pragma once

#include "platform/Registry.h"

namespace eng {

// Angles in degrees, lengths in world units, times in seconds.
struct HumanoidStyle {
  // Idle: a slow breath.
  float breathCycle = 3.2f;
  float breathAngle = 1.5f;    // spine pitch at the top of a breath
  float breathHeight = 0.006f;
  float armSpread = 8.f;       // arms held away from the body at rest
  // Walk.
  float walkCycle = 0.8f;      // one left and one right step
  float stride = 28.f;         // hip swing forward and back
  float kneeBend = 45.f;       // knee bend of the swinging leg
  float armSwing = 26.f;
  float elbowBend = 14.f;
  float bob = 0.035f;          // the hips dip at each step
  float waddle = 4.f;          // side-to-side roll of the hips
  float twist = 6.f;           // counter-turn of the torso
  float lean = 5.f;            // forward lean of the torso while walking
  // Sitting and eating.
  float sitBack = 0.12f;       // hips behind the seat point, so the thighs lie on the seat
  float feetSwing = 10.f;      // the dangling feet kick gently
  float sitCycle = 2.6f;
  float eatCycle = 1.6f;       // one bite with each hand
  float standUpTime = 0.8f;
  // Carrying (arms forward under a stack).
  float carryArmPitch = 58.f;
  float carryElbow = 32.f;
  float carryInward = 18.f;

  static void Describe(TypeBuilder<HumanoidStyle>& t) {
    t.Field("breathCycle", &HumanoidStyle::breathCycle)
        .Field("breathAngle", &HumanoidStyle::breathAngle)
        .Field("breathHeight", &HumanoidStyle::breathHeight)
        .Field("armSpread", &HumanoidStyle::armSpread)
        .Field("walkCycle", &HumanoidStyle::walkCycle)
        .Field("stride", &HumanoidStyle::stride)
        .Field("kneeBend", &HumanoidStyle::kneeBend)
        .Field("armSwing", &HumanoidStyle::armSwing)
        .Field("elbowBend", &HumanoidStyle::elbowBend)
        .Field("bob", &HumanoidStyle::bob)
        .Field("waddle", &HumanoidStyle::waddle)
        .Field("twist", &HumanoidStyle::twist)
        .Field("lean", &HumanoidStyle::lean)
        .Field("sitBack", &HumanoidStyle::sitBack)
        .Field("feetSwing", &HumanoidStyle::feetSwing)
        .Field("sitCycle", &HumanoidStyle::sitCycle)
        .Field("eatCycle", &HumanoidStyle::eatCycle)
        .Field("standUpTime", &HumanoidStyle::standUpTime)
        .Field("carryArmPitch", &HumanoidStyle::carryArmPitch)
        .Field("carryElbow", &HumanoidStyle::carryElbow)
        .Field("carryInward", &HumanoidStyle::carryInward);
  }
};

}  // namespace eng
