// A pose of the procedural humanoid: one rotation per joint and an offset of the hips.
#pragma once

#include <array>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

// The joints of the humanoid rig. Every joint is a pivot object; its limb hangs along -Y
// from it in the rest pose and the character faces +Z.
enum class HumanoidJoint {
  Hips,       // the root pivot: the whole body turns and rolls with it
  Spine,      // torso, carries the head and the arms
  Head,
  UpperArmL,  // shoulder
  ForeArmL,   // elbow
  UpperArmR,
  ForeArmR,
  UpperLegL,  // hip joint
  LowerLegL,  // knee
  UpperLegR,
  LowerLegR,
};
constexpr int kHumanoidJointCount = 11;

// Which joints a layer of the animator writes.
enum class HumanoidMask {
  FullBody,   // every joint and the root offset
  UpperBody,  // spine, head and arms
  Arms,       // upper and fore arms only
  Legs,       // upper and lower legs only
};
bool MaskContains(HumanoidMask mask, HumanoidJoint joint);

// Rotations are relative to the rig's rest pose (identity = rest); rootOffset moves the
// hips from their rest height, in the character's own space.
struct HumanoidPose {
  std::array<glm::quat, kHumanoidJointCount> rotations;
  glm::vec3 rootOffset{0.f};

  HumanoidPose() { rotations.fill(glm::quat(1.f, 0.f, 0.f, 0.f)); }
  glm::quat& operator[](HumanoidJoint j) { return rotations[static_cast<size_t>(j)]; }
  const glm::quat& operator[](HumanoidJoint j) const { return rotations[static_cast<size_t>(j)]; }
};

// Moves `pose` toward `target` by t in [0, 1] (0 keeps pose, 1 gives target) on the joints
// of `mask`; the root offset follows only with FullBody.
void BlendPose(HumanoidPose& pose, const HumanoidPose& target, float t, HumanoidMask mask = HumanoidMask::FullBody);

// Joint rotation from euler degrees (x = pitch, y = yaw, z = roll; applied Y, X, Z).
glm::quat JointRotation(float pitch, float yaw = 0.f, float roll = 0.f);

}  // namespace eng
