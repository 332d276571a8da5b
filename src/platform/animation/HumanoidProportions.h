// The sizes of the procedural humanoid's body parts, authored per character.
#pragma once

#include "platform/Registry.h"

namespace eng {

// Lengths in world units. The defaults make a chunky character about 1.7 tall with a big
// round head (about three heads tall), readable from a high camera. Limbs are capsules of
// the given radius; the hips sit at HipHeight() so that the feet rest on y = 0.
struct HumanoidProportions {
  float upperLegLength = 0.30f;
  float lowerLegLength = 0.28f;
  float legRadius = 0.10f;
  float legSpacing = 0.12f;  // half the distance between the hip joints
  float pelvisWidth = 0.40f;
  float torsoLength = 0.50f;
  float torsoRadius = 0.25f;
  float torsoDepth = 0.85f;  // front-to-back size as a fraction of the width
  float neckLength = 0.04f;
  float headRadius = 0.27f;
  float shoulderWidth = 0.28f;  // half the distance between the shoulder joints
  float shoulderDrop = 0.10f;   // shoulder joints below the top of the torso
  float upperArmLength = 0.24f;
  float foreArmLength = 0.22f;
  float armRadius = 0.075f;
  float handRadius = 0.085f;
  float footLength = 0.22f;
  float footWidth = 0.14f;
  float footHeight = 0.09f;
  float eyeRadius = 0.04f;
  float eyeSpacing = 0.09f;  // half the distance between the eyes
  float eyeHeight = -0.02f;  // above the centre of the head (low eyes read as cute)
  float seatHeight = 0.45f;  // height of the hip joints above the floor when seated
  bool face = true;          // eyes and cheeks
  bool hair = true;          // a cap of hair over the top and back of the head

  // Height of the hip joints above the soles in the rest pose.
  float HipHeight() const { return upperLegLength + lowerLegLength + footHeight * 0.5f; }

  static void Describe(TypeBuilder<HumanoidProportions>& t) {
    t.Field("upperLegLength", &HumanoidProportions::upperLegLength)
        .Field("lowerLegLength", &HumanoidProportions::lowerLegLength)
        .Field("legRadius", &HumanoidProportions::legRadius)
        .Field("legSpacing", &HumanoidProportions::legSpacing)
        .Field("pelvisWidth", &HumanoidProportions::pelvisWidth)
        .Field("torsoLength", &HumanoidProportions::torsoLength)
        .Field("torsoRadius", &HumanoidProportions::torsoRadius)
        .Field("torsoDepth", &HumanoidProportions::torsoDepth)
        .Field("neckLength", &HumanoidProportions::neckLength)
        .Field("headRadius", &HumanoidProportions::headRadius)
        .Field("shoulderWidth", &HumanoidProportions::shoulderWidth)
        .Field("shoulderDrop", &HumanoidProportions::shoulderDrop)
        .Field("upperArmLength", &HumanoidProportions::upperArmLength)
        .Field("foreArmLength", &HumanoidProportions::foreArmLength)
        .Field("armRadius", &HumanoidProportions::armRadius)
        .Field("handRadius", &HumanoidProportions::handRadius)
        .Field("footLength", &HumanoidProportions::footLength)
        .Field("footWidth", &HumanoidProportions::footWidth)
        .Field("footHeight", &HumanoidProportions::footHeight)
        .Field("eyeRadius", &HumanoidProportions::eyeRadius)
        .Field("eyeSpacing", &HumanoidProportions::eyeSpacing)
        .Field("eyeHeight", &HumanoidProportions::eyeHeight)
        .Field("seatHeight", &HumanoidProportions::seatHeight)
        .Field("face", &HumanoidProportions::face)
        .Field("hair", &HumanoidProportions::hair);
  }
};

}  // namespace eng
