// Pose blending and the joint sets of the layer masks.
#include "platform/animation/HumanoidPose.h"

#include "platform/Transform.h"

namespace eng {

// Limits pose blending to the joints a layer may write. BlendPose asks MaskContains about each
// joint and leaves the rest of the pose unchanged. The hips belong to FullBody alone, so partial
// masks move neither their rotation nor the root offset.
bool MaskContains(HumanoidMask mask, HumanoidJoint joint) {
  switch (mask) {
    case HumanoidMask::FullBody: return true;
    case HumanoidMask::UpperBody:
      return joint == HumanoidJoint::Spine || joint == HumanoidJoint::Head || joint == HumanoidJoint::UpperArmL ||
             joint == HumanoidJoint::ForeArmL || joint == HumanoidJoint::UpperArmR || joint == HumanoidJoint::ForeArmR;
    case HumanoidMask::Arms:
      return joint == HumanoidJoint::UpperArmL || joint == HumanoidJoint::ForeArmL ||
             joint == HumanoidJoint::UpperArmR || joint == HumanoidJoint::ForeArmR;
    case HumanoidMask::Legs:
      return joint == HumanoidJoint::UpperLegL || joint == HumanoidJoint::LowerLegL ||
             joint == HumanoidJoint::UpperLegR || joint == HumanoidJoint::LowerLegR;
  }
  return false;
}

void BlendPose(HumanoidPose& pose, const HumanoidPose& target, float t, HumanoidMask mask) {
  // Nothing is written at zero or below, so a layer without weight costs no joint loop.
  if (t <= 0.f) return;
  if (t > 1.f) t = 1.f;
  for (int i = 0; i < kHumanoidJointCount; ++i) {
    if (!MaskContains(mask, static_cast<HumanoidJoint>(i))) continue;
    // Full weight copies the target rotation exactly, without slerp rounding.
    pose.rotations[i] = t >= 1.f ? target.rotations[i] : glm::slerp(pose.rotations[i], target.rotations[i], t);
  }
  // The offset is blended linearly: from y 0 to -0.4 at t 0.25 it becomes -0.1.
  if (mask == HumanoidMask::FullBody) pose.rootOffset += (target.rootOffset - pose.rootOffset) * t;
}

glm::quat JointRotation(float pitch, float yaw, float roll) { return QuatFromEuler(glm::vec3(pitch, yaw, roll)); }

}  // namespace eng
