// The procedural motions of the humanoid rig.
//
// Sign conventions (the character faces +Z): a negative pitch swings an arm or a leg
// forward; a positive pitch leans the spine or nods the head forward and bends a knee
// back; a negative pitch bends an elbow forward. Roll moves an arm outwards for the right
// side when positive (ArmRotation takes care of the mirror).
#include "platform/animation/HumanoidMotion.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

constexpr float kTwoPi = 6.2831853f;
constexpr float kPi = 3.14159265f;

enum class Side { Left, Right };

glm::quat ArmRotation(Side side, float pitch, float outward) {
  return JointRotation(pitch, 0.f, side == Side::Right ? outward : -outward);
}

float Cycle(float seconds, float length) { return length > 0.f ? kTwoPi * seconds / length : 0.f; }

float Smooth01(float u) {
  u = std::clamp(u, 0.f, 1.f);
  return u * u * (3.f - 2.f * u);
}

void Idle(float t, const HumanoidStyle& s, HumanoidPose& p) {
  const float b = std::sin(Cycle(t, s.breathCycle));
  p = HumanoidPose{};
  p.rootOffset.y = s.breathHeight * b;
  p[HumanoidJoint::Spine] = JointRotation(-s.breathAngle * b);
  p[HumanoidJoint::Head] = JointRotation(s.breathAngle * 0.6f * b);
  const float spread = s.armSpread + 1.5f * b;
  p[HumanoidJoint::UpperArmL] = ArmRotation(Side::Left, -2.f, spread);
  p[HumanoidJoint::UpperArmR] = ArmRotation(Side::Right, -2.f, spread);
  p[HumanoidJoint::ForeArmL] = JointRotation(-6.f);
  p[HumanoidJoint::ForeArmR] = JointRotation(-6.f);
}

void Walk(float t, const HumanoidStyle& s, HumanoidPose& p) {
  const float ph = Cycle(t, s.walkCycle);
  const float sn = std::sin(ph), cs = std::cos(ph);
  p = HumanoidPose{};
  // The hips are highest when the legs pass under the body and dip at full stride.
  p.rootOffset.y = -s.bob * (1.f - std::fabs(cs));
  p[HumanoidJoint::Hips] = JointRotation(0.f, s.twist * 0.5f * sn, s.waddle * sn);
  p[HumanoidJoint::Spine] = JointRotation(s.lean, -s.twist * sn, -s.waddle * 0.5f * sn);
  p[HumanoidJoint::Head] = JointRotation(-s.lean * 0.6f, s.twist * 0.5f * sn, 0.f);
  // The left leg swings forward while cos > 0; its knee bends during that swing.
  p[HumanoidJoint::UpperLegL] = JointRotation(-s.stride * sn);
  p[HumanoidJoint::UpperLegR] = JointRotation(s.stride * sn);
  p[HumanoidJoint::LowerLegL] = JointRotation(5.f + s.kneeBend * std::max(0.f, cs));
  p[HumanoidJoint::LowerLegR] = JointRotation(5.f + s.kneeBend * std::max(0.f, -cs));
  // Arms swing against the legs.
  p[HumanoidJoint::UpperArmL] = ArmRotation(Side::Left, s.armSwing * sn, s.armSpread);
  p[HumanoidJoint::UpperArmR] = ArmRotation(Side::Right, -s.armSwing * sn, s.armSpread);
  p[HumanoidJoint::ForeArmL] = JointRotation(-s.elbowBend - 0.6f * s.elbowBend * std::max(0.f, -sn));
  p[HumanoidJoint::ForeArmR] = JointRotation(-s.elbowBend - 0.6f * s.elbowBend * std::max(0.f, sn));
}

// Seated legs and hips; feetSwing scales the dangling kick.
void SeatedLegs(float t, float kick, const HumanoidStyle& s, const HumanoidProportions& body, HumanoidPose& p) {
  const float ph = Cycle(t, s.sitCycle);
  p.rootOffset = glm::vec3(0.f, body.seatHeight - body.HipHeight(), -s.sitBack);
  p[HumanoidJoint::UpperLegL] = JointRotation(-90.f);
  p[HumanoidJoint::UpperLegR] = JointRotation(-90.f);
  p[HumanoidJoint::LowerLegL] = JointRotation(85.f + kick * std::sin(ph));
  p[HumanoidJoint::LowerLegR] = JointRotation(85.f + kick * std::sin(ph + kPi));
}

void Sit(float t, const HumanoidStyle& s, const HumanoidProportions& body, HumanoidPose& p) {
  const float b = std::sin(Cycle(t, s.breathCycle));
  p = HumanoidPose{};
  SeatedLegs(t, s.feetSwing, s, body, p);
  p[HumanoidJoint::Spine] = JointRotation(-3.f - s.breathAngle * b);
  p[HumanoidJoint::Head] = JointRotation(2.f + s.breathAngle * 0.6f * b);
  // Hands rest on the lap.
  p[HumanoidJoint::UpperArmL] = ArmRotation(Side::Left, -28.f, s.armSpread * 0.6f);
  p[HumanoidJoint::UpperArmR] = ArmRotation(Side::Right, -28.f, s.armSpread * 0.6f);
  p[HumanoidJoint::ForeArmL] = JointRotation(-50.f);
  p[HumanoidJoint::ForeArmR] = JointRotation(-50.f);
}

void Eat(float t, const HumanoidStyle& s, const HumanoidProportions& body, HumanoidPose& p) {
  p = HumanoidPose{};
  SeatedLegs(t, s.feetSwing * 0.4f, s, body, p);
  // One bite per hand per cycle: the left hand in the first half, the right in the second.
  const float len = s.eatCycle > 0.f ? s.eatCycle : 1.f;
  float u = std::fmod(t, len) / len;
  if (u < 0.f) u += 1.f;
  auto bite = [](float x) {
    const float v = std::sin(kPi * std::clamp(x, 0.f, 1.f));
    return v * v;
  };
  const float left = u < 0.5f ? bite(u * 2.f) : 0.f;
  const float right = u >= 0.5f ? bite(u * 2.f - 1.f) : 0.f;
  auto arm = [&](Side side, float w, HumanoidJoint upper, HumanoidJoint fore) {
    // From forearms on the table (w = 0) to the hand at the mouth (w = 1).
    p[upper] = ArmRotation(side, -40.f + 15.f * w, 6.f * (1.f - w));
    p[fore] = JointRotation(-55.f - 80.f * w);
  };
  arm(Side::Left, left, HumanoidJoint::UpperArmL, HumanoidJoint::ForeArmL);
  arm(Side::Right, right, HumanoidJoint::UpperArmR, HumanoidJoint::ForeArmR);
  p[HumanoidJoint::Spine] = JointRotation(6.f);
  p[HumanoidJoint::Head] = JointRotation(4.f + 8.f * std::max(left, right), 0.f, 4.f * (right - left));
}

void StandUp(float t, const HumanoidStyle& s, const HumanoidProportions& body, HumanoidPose& p) {
  const float u = s.standUpTime > 0.f ? std::clamp(t / s.standUpTime, 0.f, 1.f) : 1.f;
  HumanoidPose standing;
  Sit(0.f, s, body, p);
  Idle(0.f, s, standing);
  BlendPose(p, standing, Smooth01(u));
  // Lean forward to rise, arms reaching a little.
  const float hump = std::sin(kPi * u);
  p[HumanoidJoint::Spine] = p[HumanoidJoint::Spine] * JointRotation(25.f * hump);
  p[HumanoidJoint::Head] = p[HumanoidJoint::Head] * JointRotation(-12.f * hump);
  p[HumanoidJoint::UpperArmL] = JointRotation(-20.f * hump) * p[HumanoidJoint::UpperArmL];
  p[HumanoidJoint::UpperArmR] = JointRotation(-20.f * hump) * p[HumanoidJoint::UpperArmR];
}

void Carry(float t, const HumanoidStyle& s, HumanoidPose& p) {
  Idle(t, s, p);
  const float b = std::sin(Cycle(t, s.breathCycle));
  p[HumanoidJoint::UpperArmL] = ArmRotation(Side::Left, -s.carryArmPitch + 1.5f * b, -s.carryInward);
  p[HumanoidJoint::UpperArmR] = ArmRotation(Side::Right, -s.carryArmPitch + 1.5f * b, -s.carryInward);
  p[HumanoidJoint::ForeArmL] = JointRotation(-s.carryElbow);
  p[HumanoidJoint::ForeArmR] = JointRotation(-s.carryElbow);
}

}  // namespace

void EvaluateHumanoidMotion(HumanoidMotion motion, float seconds, const HumanoidStyle& style,
                            const HumanoidProportions& body, HumanoidPose& out) {
  switch (motion) {
    case HumanoidMotion::Rest: out = HumanoidPose{}; return;
    case HumanoidMotion::Idle: Idle(seconds, style, out); return;
    case HumanoidMotion::Walk: Walk(seconds, style, out); return;
    case HumanoidMotion::Sit: Sit(seconds, style, body, out); return;
    case HumanoidMotion::Eat: Eat(seconds, style, body, out); return;
    case HumanoidMotion::StandUp: StandUp(seconds, style, body, out); return;
    case HumanoidMotion::Carry: Carry(seconds, style, out); return;
  }
  out = HumanoidPose{};
}

float HumanoidMotionLength(HumanoidMotion motion, const HumanoidStyle& style) {
  switch (motion) {
    case HumanoidMotion::Rest: return 1.f;
    case HumanoidMotion::Idle: return style.breathCycle;
    case HumanoidMotion::Walk: return style.walkCycle;
    case HumanoidMotion::Sit: return style.sitCycle;
    case HumanoidMotion::Eat: return style.eatCycle;
    case HumanoidMotion::StandUp: return style.standUpTime;
    case HumanoidMotion::Carry: return style.breathCycle;
  }
  return 1.f;
}

}  // namespace eng
