// The humanoid rig: body built from data, poses, colours, attachments, and the sample character.
#include "platform/animation/HumanoidRig.h"

#include <fstream>
#include <iterator>

#include <glm/gtc/quaternion.hpp>

#include "AnimTestScene.h"
#include "platform/Templates.h"
#include "platform/animation/Animator.h"

namespace eng {
namespace {

// The tests here run a generated humanoid body through loading, posing, colouring, attaching and
// copying. Most of them call Rig(), which loads a scene with one character called Guy and returns
// its component; the parts it generated are then looked up by path below Guy/Body. Poses are
// evaluated into a HumanoidPose, applied to the joints and read back from the joint transforms.
// The sample character test goes another way: it loads shipped content, instantiates a template
// and drives the rig through its Animator.
class HumanoidRigTest : public animtest::AnimScene {
 protected:
  HumanoidRig& Rig(const std::string& fields = "") {
    // `fields` is pasted straight after the type value, so it must be empty or start with a comma.
    // The piece after it closes the component object and the component list.
    Load(R"([{"name": "Guy", "components": [{"type": "HumanoidRig")" + fields + "}]," +
         R"("children": [{"name": "Tray", "position": [0, 0.3, 0.4]}]}])");
    return *Find("Guy").GetComponent<HumanoidRig>();
  }
  // Lowest world y of a sphere part (its scale is its size).
  float Bottom(const std::string& path) {
    const Transform& t = Find(path).transform();
    // The scale is the full diameter, so half of it below the centre is the lowest point: a centre
    // at 0.05 with scale 0.1 gives 0.
    return t.position().y - 0.5f * t.lossyScale().y;
  }
};

TEST_F(HumanoidRigTest, BuildsABodyThatStandsOnTheFloor) {
  HumanoidRig& rig = Rig(R"(, "proportions": {"upperLegLength": 0.4, "headRadius": 0.3})");
  // An ASSERT, because the later checks dereference joints and must not run on a null one.
  for (int j = 0; j < kHumanoidJointCount; ++j) ASSERT_NE(rig.GetJoint(static_cast<HumanoidJoint>(j)), nullptr) << j;
  EXPECT_NEAR(Bottom("Guy/Body/HipL/KneeL/FootL"), 0.f, 1e-4f) << "the proportions place the soles at y = 0";
  // headRadius 0.3 gives a diameter, and so a scale, of 0.6.
  EXPECT_NEAR(Find("Guy/Body/Spine/Head/HeadBall").transform().lossyScale().x, 0.6f, 1e-5f);
  EXPECT_EQ(Find("Guy/Body/Spine/Head/HeadBall").GetComponent<MeshRenderer>()->shape, PrimitiveShape::Sphere);
  EXPECT_EQ(scene.Find("Guy/Body/Spine/Head/EyeL") != nullptr, true);

  Find("Guy").transform().SetPosition({3.f, 0.f, 0.f});
  HumanoidPose sit;
  // Evaluating only fills `sit`; the joints move when ApplyPose writes it to them.
  rig.EvaluateMotion(HumanoidMotion::Sit, 0.f, sit);
  rig.ApplyPose(sit);
  EXPECT_NEAR(rig.GetJoint(HumanoidJoint::Hips)->position().y, rig.proportions.seatHeight, 1e-5f);
  // The lower leg joint sits at the knee, so a knee at hip height means a level thigh. With
  // upperLegLength 0.4 the knee should lie well past the 0.3 asked for below.
  const glm::vec3 knee = rig.GetJoint(HumanoidJoint::LowerLegL)->position();
  EXPECT_NEAR(knee.y, rig.proportions.seatHeight, 1e-4f) << "seated thighs are level";
  EXPECT_GT(knee.z, rig.GetJoint(HumanoidJoint::Hips)->position().z + 0.3f) << "and point forward (+Z)";
}

TEST_F(HumanoidRigTest, BodyColourPaintsOnlyTheClothes) {
  HumanoidRig& rig = Rig(R"(, "skinColor": "#FFCC99", "proportions": {"face": false, "hair": false})");
  const Color red{1.f, 0.f, 0.f, 1.f};
  rig.SetBodyColor(red);
  for (const char* p : {"Guy/Body/Spine/Torso", "Guy/Body/Spine/ShoulderL/UpperArmL", "Guy/Body/Spine/ShoulderR/ElbowR/ForeArmR"}) {
    auto* r = Find(p).GetComponent<MeshRenderer>();
    EXPECT_EQ(r->color, red) << p;
    // The tint must sit on a material of the part's own, or other parts sharing it would change
    // colour too.
    EXPECT_TRUE(r->hasOwnMaterial()) << p;
  }
  // Skin parts and the pelvis are not clothes, so they must keep their own colours.
  for (const char* p : {"Guy/Body/Spine/Head/HeadBall", "Guy/Body/Spine/ShoulderL/ElbowL/HandL", "Guy/Body/Pelvis"})
    EXPECT_NE(Find(p).GetComponent<MeshRenderer>()->color, red) << p;
  // scene.Find returns a pointer and can report a missing object; the fixture's Find hands back a
  // reference.
  EXPECT_EQ(scene.Find("Guy/Body/Spine/Head/Hair"), nullptr);
  EXPECT_EQ(rig.GetBodyColor(), red);
}

TEST_F(HumanoidRigTest, AttachmentsMoveUnderTheirJoint) {
  Rig(R"(, "attachments": [{"target": "Guy/Tray", "joint": "Spine"}])");
  // The tray was loaded as Guy/Tray, so finding it at this path proves it was reparented.
  GameObject& tray = Find("Guy/Body/Spine/Tray");
  // The local numbers are kept, not the world pose: (0, 0.3, 0.4) now counts from the spine
  // instead of from Guy.
  EXPECT_EQ(tray.transform().localPosition(), glm::vec3(0.f, 0.3f, 0.4f)) << "authored relative to the joint";
}

TEST_F(HumanoidRigTest, ACopyAdoptsTheCopiedBody) {
  HumanoidRig& rig = Rig();
  // The source already has its generated Body, so the copy arrives with one as well and must take
  // it over instead of building a second.
  GameObject* copy = Instantiate(rig.gameObject());
  int bodies = 0;
  for (const Transform* t : copy->transform().children()) bodies += t->gameObject().GetName() == "Body" ? 1 : 0;
  EXPECT_EQ(bodies, 1);
  auto* copied = copy->GetComponent<HumanoidRig>();
  EXPECT_EQ(copied->GetJoint(HumanoidJoint::Hips), copy->transform().Find("Body"));
  // If both rigs shared a joint, posing the copy would move the original.
  EXPECT_NE(copied->GetJoint(HumanoidJoint::Hips), rig.GetJoint(HumanoidJoint::Hips));
}

// The shipped sample: the template, its controller, and the poses they produce.
TEST_F(HumanoidRigTest, SampleCharacterWalksSitsAndCarries) {
  // The animators are loaded first so that the controller is there when the sample is
  // instantiated.
  AssetLibrary::LoadFile(std::string(RESTAURANT_SOURCE_DIR) + "/content/assets/animators.json");
  const std::string file = std::string(RESTAURANT_SOURCE_DIR) + "/content/templates/HumanoidSample.json";
  std::ifstream in(file);
  Templates::LoadText(std::string(std::istreambuf_iterator<char>(in), {}), file);
  const GameObject* sample = Templates::Find("HumanoidSample");
  ASSERT_NE(sample, nullptr);
  GameObject* guy = Instantiate(*sample, glm::vec3(1.f, 0.f, 2.f), glm::quat(1.f, 0.f, 0.f, 0.f));
  auto* animator = guy->GetComponent<Animator>();
  auto* rig = guy->GetComponent<HumanoidRig>();
  ASSERT_NE(guy->transform().Find("Body/Spine/PlateHandPoint"), nullptr);

  animator->SetFloat("Velocity", 1.f);
  Step(30);
  // The angle covers rotation about any axis, but it is read at one instant of the swing. Another
  // step count could catch the leg near its middle position.
  const float swing = glm::degrees(glm::angle(rig->GetJoint(HumanoidJoint::UpperLegL)->localRotation()));
  EXPECT_GT(swing, 5.f) << "walking swings the legs";

  // Velocity is still 1, so layer 1 has to bring the hands to the plate point while the walk goes
  // on.
  animator->SetLayerWeight(1, 1.f);
  Step();
  const Transform* hand = guy->transform().Find("Body/Spine/ShoulderL/ElbowL/HandL");
  const Transform* point = guy->transform().Find("Body/Spine/PlateHandPoint");
  EXPECT_LT(glm::distance(hand->position(), point->position()), 0.2f) << "the carrying hands reach the plate point";

  // Walking is ended before the trigger is set, and the 30 frames give the transition time to
  // finish.
  animator->SetFloat("Velocity", 0.f);
  animator->SetTrigger("sit");
  Step(30);
  EXPECT_EQ(animator->GetCurrentStateName(), "Sit");
  animator->SetTrigger("eat");
  Step(30);
  EXPECT_EQ(animator->GetCurrentStateName(), "Eat");
  animator->SetTrigger("up");
  // The way back from Eat to Locomotion gets 90 frames, three times the wait of the earlier
  // changes.
  Step(90);
  EXPECT_EQ(animator->GetCurrentStateName(), "Locomotion");
}

}  // namespace
}  // namespace eng
