// A procedural humanoid built from primitives: a tree of joint pivots with coloured body parts.
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Registry.h"
#include "platform/animation/HumanoidMotion.h"
#include "platform/animation/HumanoidPose.h"
#include "platform/animation/HumanoidProportions.h"
#include "platform/animation/HumanoidStyle.h"
#include "platform/render/MeshRenderer.h"

namespace eng {

// An authored object (a child of the rig's object, like a hand point or a hat) that the
// rig moves under one of its joints when it builds the body. Its local pose is kept, so it
// is authored relative to that joint.
struct HumanoidAttachment {
  Ref<Transform> target;
  HumanoidJoint joint = HumanoidJoint::Spine;

  static void Describe(TypeBuilder<HumanoidAttachment>& t) {
    t.Field("target", &HumanoidAttachment::target).Field("joint", &HumanoidAttachment::joint);
  }
};

// On creation the rig builds its body as child objects of its own object:
//
//   Body (Hips joint, at the hip height)     Pelvis
//     Spine                                  Torso
//       Head                                 HeadBall, Hair, EyeL/R, CheekL/R
//       ShoulderL/R (UpperArm) > ElbowL/R (ForeArm, Hand)
//     HipL/R (UpperLeg) > KneeL/R (Shin, Foot)
//
// Every part is a MeshRenderer primitive sized from `proportions`. A copy of an object whose
// body is already built adopts that body instead of building a second one. The animator
// writes poses through ApplyPose; the rig itself never moves on its own.
class HumanoidRig : public Component {
 public:
  HumanoidProportions proportions;
  HumanoidStyle style;
  // The clothes: torso and arms. SetBodyColor changes these parts only.
  Color bodyColor{0.33f, 0.62f, 0.90f, 1.f};
  Color skinColor{1.00f, 0.84f, 0.71f, 1.f};
  Color legColor{0.27f, 0.30f, 0.42f, 1.f};
  Color shoeColor{0.24f, 0.17f, 0.14f, 1.f};
  Color hairColor{0.38f, 0.24f, 0.15f, 1.f};
  Color eyeColor{0.10f, 0.09f, 0.11f, 1.f};
  Color cheekColor{1.00f, 0.60f, 0.62f, 1.f};
  bool castShadows = true;
  std::vector<HumanoidAttachment> attachments;

  static void Describe(TypeBuilder<HumanoidRig>& t);

  void OnCreate() override { EnsureBuilt(); }

  // Builds the body if it is not there yet (also called by the other operations, so a rig
  // on an object that was never active still answers).
  void EnsureBuilt();

  // Gives every clothes part its own material instance of colour c.
  void SetBodyColor(const Color& c);
  const Color& GetBodyColor() const { return bodyColor; }

  // Sets every joint's rotation and the hips' offset.
  void ApplyPose(const HumanoidPose& pose);
  const HumanoidPose& CurrentPose() const { return pose_; }
  // The pivot object of a joint (null before the body is built).
  Transform* GetJoint(HumanoidJoint joint) const { return joints_[static_cast<size_t>(joint)].Get(); }

  // The pose of a motion of this character (its style and proportions) at a time.
  void EvaluateMotion(HumanoidMotion motion, float seconds, HumanoidPose& out) const {
    EvaluateHumanoidMotion(motion, seconds, style, proportions, out);
  }
  float MotionLength(HumanoidMotion motion) const { return HumanoidMotionLength(motion, style); }

 private:
  struct Part {
    Ref<MeshRenderer> renderer;
    int role;  // which colour field paints it (see HumanoidRig.cpp)
  };
  const Color& ColorOf(int role) const;
  void Build();
  bool Adopt();

  std::array<Ref<Transform>, kHumanoidJointCount> joints_;
  std::vector<Part> parts_;
  HumanoidPose pose_;
  bool built_ = false;
};

}  // namespace eng
