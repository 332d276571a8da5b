// Building the humanoid's body from primitives and posing its joints.
#include "platform/animation/HumanoidRig.h"

#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/Scene.h"

namespace eng {
namespace {

// Which colour field paints a part.
enum PartRole : int { kBody, kSkin, kLegs, kShoes, kHair, kEyes, kCheeks };

// One row of the joint table. The row number is its identity inside the table, while joint says
// which slot of joints_ the created pivot fills, so the two orders need not agree.
struct JointDef {
  HumanoidJoint joint;
  int parent;  // index into the joint table, -1 = the rig's own object
  const char* name;
  glm::vec3 position;
};

// One body part to create under a pivot. Position and scale are local to that pivot, so a part
// follows its joint's rotation without being posed itself.
struct PartDef {
  const char* name;
  HumanoidJoint joint;  // the pivot the part hangs from
  PrimitiveShape shape;
  int role;
  glm::vec3 position;
  glm::vec3 scale;
};

// Joint pivots in tree order (parents first), at their rest positions.
std::vector<JointDef> JointTable(const HumanoidProportions& p) {
  // Measured up from the spine pivot. The defaults give 0.50 - 0.10 = 0.40.
  const float shoulderY = p.torsoLength - p.shoulderDrop;
  // The parent numbers are row numbers in this list: ElbowR names row 5, which is ShoulderR.
  // Inserting or moving a row means renumbering its dependents, and a parent must stay above its
  // children because Build and Adopt resolve it from rows already handled. The names matter too,
  // since Adopt finds an existing body by them.
  return {
      {HumanoidJoint::Hips, -1, "Body", {0.f, p.HipHeight(), 0.f}},
      {HumanoidJoint::Spine, 0, "Spine", {0.f, 0.04f, 0.f}},
      {HumanoidJoint::Head, 1, "Head", {0.f, p.torsoLength + p.neckLength, 0.f}},
      {HumanoidJoint::UpperArmL, 1, "ShoulderL", {-p.shoulderWidth, shoulderY, 0.f}},
      {HumanoidJoint::ForeArmL, 3, "ElbowL", {0.f, -p.upperArmLength, 0.f}},
      {HumanoidJoint::UpperArmR, 1, "ShoulderR", {p.shoulderWidth, shoulderY, 0.f}},
      {HumanoidJoint::ForeArmR, 5, "ElbowR", {0.f, -p.upperArmLength, 0.f}},
      {HumanoidJoint::UpperLegL, 0, "HipL", {-p.legSpacing, 0.f, 0.f}},
      {HumanoidJoint::LowerLegL, 7, "KneeL", {0.f, -p.upperLegLength, 0.f}},
      {HumanoidJoint::UpperLegR, 0, "HipR", {p.legSpacing, 0.f, 0.f}},
      {HumanoidJoint::LowerLegR, 9, "KneeR", {0.f, -p.upperLegLength, 0.f}},
  };
}

// Body parts. Capsules are 1 wide and 2 tall at scale one, spheres 1 across; limbs overlap
// their joints by a radius so that bends stay closed.
std::vector<PartDef> PartTable(const HumanoidProportions& p) {
  // The shape sizes below are diameters, so radii are doubled when they become sphere scales or
  // capsule widths. A capsule's y scale is half its height.
  const float R = p.headRadius, ar = p.armRadius, lr = p.legRadius;
  // Slightly less than a radius above the head pivot, so the ball dips below the pivot and closes
  // the neck. With R = 0.27 the centre is at 0.2565 and the lowest point at -0.0135.
  const float headY = R * 0.95f;
  // The torso runs from 0.1 below the spine pivot up to torsoLength. By default its centre is 0.20
  // and its y scale 0.30, thus 0.60 tall, from -0.10 to 0.50, which sinks its lower end into the
  // pelvis.
  std::vector<PartDef> parts = {
      {"Pelvis", HumanoidJoint::Hips, PrimitiveShape::Sphere, kLegs, {0.f, 0.02f, 0.f},
       {p.pelvisWidth, 0.26f, p.pelvisWidth * 0.8f}},
      {"Torso", HumanoidJoint::Spine, PrimitiveShape::Capsule, kBody, {0.f, (p.torsoLength - 0.1f) * 0.5f, 0.f},
       {2.f * p.torsoRadius, (p.torsoLength + 0.1f) * 0.5f, 2.f * p.torsoRadius * p.torsoDepth}},
      {"HeadBall", HumanoidJoint::Head, PrimitiveShape::Sphere, kSkin, {0.f, headY, 0.f}, glm::vec3(2.f * R)},
  };
  for (int side = 0; side < 2; ++side) {
    const bool left = side == 0;
    const HumanoidJoint shoulder = left ? HumanoidJoint::UpperArmL : HumanoidJoint::UpperArmR;
    const HumanoidJoint elbow = left ? HumanoidJoint::ForeArmL : HumanoidJoint::ForeArmR;
    const HumanoidJoint hip = left ? HumanoidJoint::UpperLegL : HumanoidJoint::UpperLegR;
    const HumanoidJoint knee = left ? HumanoidJoint::LowerLegL : HumanoidJoint::LowerLegR;
    // The extra ar in the height is shared by both ends. The default arm is 0.24 + 0.075 = 0.315
    // tall, so it passes the shoulder and the elbow by 0.0375 each.
    parts.push_back({left ? "UpperArmL" : "UpperArmR", shoulder, PrimitiveShape::Capsule, kBody,
                     {0.f, -p.upperArmLength * 0.5f, 0.f}, {2.f * ar, (p.upperArmLength + ar) * 0.5f, 2.f * ar}});
    parts.push_back({left ? "ForeArmL" : "ForeArmR", elbow, PrimitiveShape::Capsule, kBody,
                     {0.f, -p.foreArmLength * 0.5f, 0.f},
                     {1.9f * ar, (p.foreArmLength + ar) * 0.5f, 1.9f * ar}});
    // Hands have no joint of their own. They hang from the elbow pivot and turn with the forearm.
    parts.push_back({left ? "HandL" : "HandR", elbow, PrimitiveShape::Sphere, kSkin,
                     {0.f, -p.foreArmLength - p.handRadius * 0.3f, 0.f}, glm::vec3(2.f * p.handRadius)});
    parts.push_back({left ? "ThighL" : "ThighR", hip, PrimitiveShape::Capsule, kLegs,
                     {0.f, -p.upperLegLength * 0.5f, 0.f}, {2.f * lr, (p.upperLegLength + lr) * 0.5f, 2.f * lr}});
    parts.push_back({left ? "ShinL" : "ShinR", knee, PrimitiveShape::Capsule, kLegs,
                     {0.f, -p.lowerLegLength * 0.5f, 0.f},
                     {1.8f * lr, (p.lowerLegLength + lr) * 0.5f, 1.8f * lr}});
    // The foot is centred at the ankle's height, which is why HipHeight adds half of footHeight:
    // 0.625 - 0.30 - 0.28 = 0.045, exactly half of 0.09, puts the sole on the floor. The forward
    // shift makes +z the front of the body.
    parts.push_back({left ? "FootL" : "FootR", knee, PrimitiveShape::Sphere, kShoes,
                     {0.f, -p.lowerLegLength, p.footLength * 0.25f}, {p.footWidth, p.footHeight, p.footLength}});
  }
  if (p.hair)
    parts.push_back({"Hair", HumanoidJoint::Head, PrimitiveShape::Sphere, kHair, {0.f, headY + 0.28f * R, -0.18f * R},
                     {2.1f * R, 1.5f * R, 2.05f * R}});
  // Eyes and cheeks are flattened spheres set close to the surface of the head ball. Their depth
  // is tied to R, so a changed head radius carries them along.
  if (p.face) {
    const float e = p.eyeRadius;
    const float eyeY = headY + p.eyeHeight;
    for (int side = 0; side < 2; ++side) {
      const float sx = side == 0 ? -1.f : 1.f;
      parts.push_back({side == 0 ? "EyeL" : "EyeR", HumanoidJoint::Head, PrimitiveShape::Sphere, kEyes,
                       {sx * p.eyeSpacing, eyeY, R * 0.93f}, {2.f * e, 2.4f * e, e}});
      parts.push_back({side == 0 ? "CheekL" : "CheekR", HumanoidJoint::Head, PrimitiveShape::Sphere, kCheeks,
                       {sx * (p.eyeSpacing + 0.06f), eyeY - 0.07f, R * 0.86f}, {0.08f, 0.045f, 0.03f}});
    }
  }
  return parts;
}

}  // namespace

void HumanoidRig::Describe(TypeBuilder<HumanoidRig>& t) {
  t.Field("proportions", &HumanoidRig::proportions)
      .Field("style", &HumanoidRig::style)
      .Field("bodyColor", &HumanoidRig::bodyColor)
      .Field("skinColor", &HumanoidRig::skinColor)
      .Field("legColor", &HumanoidRig::legColor)
      .Field("shoeColor", &HumanoidRig::shoeColor)
      .Field("hairColor", &HumanoidRig::hairColor)
      .Field("eyeColor", &HumanoidRig::eyeColor)
      .Field("cheekColor", &HumanoidRig::cheekColor)
      .Field("castShadows", &HumanoidRig::castShadows)
      .Field("attachments", &HumanoidRig::attachments)
      .Op("SetBodyColor", &HumanoidRig::SetBodyColor);
}

// The default branch covers kBody as well as a role without a case of its own.
const Color& HumanoidRig::ColorOf(int role) const {
  switch (role) {
    case kSkin: return skinColor;
    case kLegs: return legColor;
    case kShoes: return shoeColor;
    case kHair: return hairColor;
    case kEyes: return eyeColor;
    case kCheeks: return cheekColor;
    default: return bodyColor;
  }
}

void HumanoidRig::EnsureBuilt() {
  if (built_) return;
  // Set before the work starts, because ApplyPose below calls EnsureBuilt again. With the flag
  // still false that call would recurse without end.
  built_ = true;
  // Adopt comes first so that a copied object, which already has the pivots as children, does not
  // get a second body.
  if (!Adopt()) Build();
  for (const HumanoidAttachment& a : attachments)
    if (Transform* t = a.target.Get(); t && GetJoint(a.joint)) t->SetParent(GetJoint(a.joint), false);
  ApplyPose(pose_);
}

// Creates the pivots first, then hangs the parts on them. Sizes, colours and the shadow flag are
// read here once; a later change to those fields does not reach the created parts by itself.
void HumanoidRig::Build() {
  const std::vector<JointDef> joints = JointTable(proportions);
  for (const JointDef& j : joints) {
    // GetJoint already answers for the parent, since its row was stored in joints_ by an earlier
    // turn of this loop.
    Transform* parent = j.parent < 0 ? &transform() : GetJoint(joints[static_cast<size_t>(j.parent)].joint);
    GameObject* o = gameObject().scene().CreateObject(j.name, parent);
    o->transform().SetLocalPosition(j.position);
    joints_[static_cast<size_t>(j.joint)] = &o->transform();
  }
  const std::vector<PartDef> defs = PartTable(proportions);
  parts_.clear();
  for (const PartDef& s : defs) {
    GameObject* o = gameObject().scene().CreateObject(s.name, GetJoint(s.joint));
    o->transform().SetLocalPosition(s.position);
    o->transform().SetLocalScale(s.scale);
    auto* r = o->AddComponent<MeshRenderer>();
    r->shape = s.shape;
    // The small face parts cast no shadow, whatever the rig's castShadows says.
    r->castShadows = castShadows && s.role != kEyes && s.role != kCheeks;
    r->color = ColorOf(s.role);
    parts_.push_back({r, s.role});
  }
}

// Looks for every pivot by name under its expected parent and gives up at the first one absent.
bool HumanoidRig::Adopt() {
  const std::vector<JointDef> joints = JointTable(proportions);
  // Results are gathered locally, so a failed search leaves joints_ untouched for Build to fill.
  std::array<Transform*, kHumanoidJointCount> found{};
  for (const JointDef& j : joints) {
    Transform* parent = j.parent < 0 ? &transform() : found[static_cast<size_t>(joints[static_cast<size_t>(j.parent)].joint)];
    Transform* t = parent ? parent->Find(j.name) : nullptr;
    if (!t) return false;
    found[static_cast<size_t>(j.joint)] = t;
  }
  for (size_t i = 0; i < found.size(); ++i) joints_[i] = found[i];
  parts_.clear();
  // Parts are optional, unlike pivots: one that is absent or has no renderer is left out of
  // parts_. Those found keep their present size and colour.
  for (const PartDef& s : PartTable(proportions))
    if (Transform* t = GetJoint(s.joint)->Find(s.name))
      if (auto* r = t->gameObject().GetComponent<MeshRenderer>()) parts_.push_back({r, s.role});
  return true;
}

void HumanoidRig::SetBodyColor(const Color& c) {
  // Stored before EnsureBuilt, so a body built by this very call is already painted in the new
  // colour.
  bodyColor = c;
  EnsureBuilt();
  for (Part& p : parts_)
    if (p.role == kBody)
      if (MeshRenderer* r = p.renderer.Get()) r->SetColor(c);
}

void HumanoidRig::ApplyPose(const HumanoidPose& pose) {
  EnsureBuilt();
  // Kept so that CurrentPose can report it. EnsureBuilt, which applies the stored pose, has
  // already run by now.
  pose_ = pose;
  for (int i = 0; i < kHumanoidJointCount; ++i)
    if (Transform* t = joints_[static_cast<size_t>(i)].Get()) t->SetLocalRotation(pose.rotations[static_cast<size_t>(i)]);
  // Only the hips are moved; the other pivots keep their positions and just rotate. The offset is
  // added to the rest height, not to the current position, so repeated poses do not drift: a
  // rootOffset.y of -0.035 gives 0.625 - 0.035 = 0.59 each time.
  if (Transform* hips = GetJoint(HumanoidJoint::Hips))
    hips->SetLocalPosition(glm::vec3(0.f, proportions.HipHeight(), 0.f) + pose.rootOffset);
}

}  // namespace eng
