// Animator: transitions on triggers, numbers, bools and exit times, cross-fades, layers, rebind.
#include "platform/animation/Animator.h"

#include <glm/gtc/quaternion.hpp>

#include "AnimTestScene.h"
#include "platform/DataError.h"
#include "platform/animation/HumanoidRig.h"

namespace eng {
namespace {

using animtest::kFrame;

// Drives an animator through its public calls, steps whole frames, and checks state names, joint
// transforms and logged warnings. Most tests share this controller: its base layer walks through
// Idle, Run, Sit and Up, while a second layer, masked to the arms, starts at weight 0. Setting a
// parameter only records it; states change in the next step, so a test sets, steps and then reads.
// A last group loads broken controllers and expects the load itself to throw.
constexpr const char* kController = R"([{"type": "AnimatorController", "name": "Test",
  "parameters": [{"name": "Velocity"}, {"name": "go", "kind": "Trigger"}, {"name": "flag", "kind": "Bool"}],
  "layers": [
    {"name": "Base", "states": [
       {"name": "Idle", "pose": "Idle"}, {"name": "Run", "pose": "Walk"},
       {"name": "Sit", "pose": "Sit"}, {"name": "Up", "pose": "StandUp", "loop": false}],
     "transitions": [
       {"from": "Idle", "to": "Run", "conditions": [{"parameter": "Velocity", "mode": "Greater", "threshold": 0.5}]},
       {"from": "Run", "to": "Idle", "conditions": [{"parameter": "Velocity", "mode": "Less", "threshold": 0.1}],
        "duration": 0},
       {"from": "any", "to": "Sit", "conditions": [{"parameter": "go"}], "duration": 0.5},
       {"from": "Sit", "to": "Up", "conditions": [{"parameter": "flag"}], "duration": 0},
       {"from": "Up", "to": "Idle", "exitTime": 1, "duration": 0}]},
    {"name": "Carry", "mask": "Arms", "defaultWeight": 0, "states": [{"name": "Carry", "pose": "Carry"}]}]}])";

// The dot product of two unit quaternions is the cosine of half the angle between them, hence the
// doubling: for a 90 degree turn it is 0.7071, acos gives 45, and the result is 90. The absolute
// value is needed because q and -q are the same rotation, and the cap at 1 keeps rounding from
// pushing acos into NaN.
float AngleBetween(const glm::quat& a, const glm::quat& b) {
  return glm::degrees(2.f * std::acos(std::min(1.f, std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))))));
}

class AnimatorTest : public animtest::AnimScene {
 protected:
  // The order matters: the base setup registers the types the JSON names, and the controller asset
  // is loaded before the object that refers to it as "Test". Both pointers belong to the scene and
  // stay usable until teardown clears it.
  void SetUp() override {
    AnimScene::SetUp();
    LoadAssets(kController);
    Load(R"([{"name": "Guy", "components": [{"type": "HumanoidRig"}, {"type": "Animator", "controller": "Test"}]}])");
    animator = Find("Guy").GetComponent<Animator>();
    rig = Find("Guy").GetComponent<HumanoidRig>();
  }
  glm::quat Joint(HumanoidJoint j) const { return rig->GetJoint(j)->localRotation(); }
  float HipsY() const { return rig->GetJoint(HumanoidJoint::Hips)->localPosition().y; }

  Animator* animator = nullptr;
  HumanoidRig* rig = nullptr;
};

// Frame counts carry this test. The frame that takes the trigger already counts towards the fade,
// so 1 + 14 frames make 0.25 s, 29 frames make 0.483 s and are still inside the 0.5 s fade, and 31
// frames make 0.517 s and are past it.
TEST_F(AnimatorTest, TriggerCrossFadesOverTheTransitionDuration) {
  const float standing = rig->proportions.HipHeight();
  const float seated = rig->proportions.seatHeight;
  animator->SetTrigger(Animator::StringToHash("go"));
  Step();
  EXPECT_TRUE(animator->IsInTransition());
  // During a fade the current name stays that of the state being left, and the target shows only
  // as the next state.
  EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
  EXPECT_EQ(animator->GetNextStateName(), "Sit");
  EXPECT_FALSE(animator->GetBool("go")) << "the transition consumes its trigger";

  Step(14);  // 0.25 s of the 0.5 s fade
  // Equal weights put the hips midway between the standing and seated heights.
  EXPECT_NEAR(HipsY(), standing + 0.5f * (seated - standing), 0.01f) << "halfway through the fade";
  Step(14);
  EXPECT_TRUE(animator->IsInTransition());
  Step(2);
  EXPECT_FALSE(animator->IsInTransition());
  EXPECT_EQ(animator->GetCurrentStateName(), "Sit");
  EXPECT_NEAR(HipsY(), seated, 1e-4f);
  Step(30);
  EXPECT_EQ(animator->GetCurrentStateName(), "Sit") << "an any-state transition does not retake its own state";
}

// The threshold is 0.5 with mode Greater, so a velocity of exactly 0.5 must stay in Idle while
// 0.51 leaves it. Twenty frames are 0.33 s, enough for the default fade to finish before the name
// is read.
TEST_F(AnimatorTest, NumberConditionsAreStrict) {
  struct Case {
    float velocity;
    const char* state;
  };
  for (const Case& c : {Case{0.5f, "Idle"}, Case{0.51f, "Run"}, Case{2.f, "Run"}}) {
    // Without this, the case with 2 would start in Run, left there by 0.51, and would pass without
    // taking the transition.
    animator->Rebind();
    animator->SetFloat("Velocity", c.velocity);
    Step(20);  // the default fade is 0.25 s
    EXPECT_EQ(animator->GetCurrentStateName(), c.state) << c.velocity;
  }
  // The last case ended in Run, and 0.05 is below the 0.1 needed to go back. Between 0.1 and 0.5
  // neither condition holds, so the animator keeps whichever state it is in.
  animator->SetFloat("Velocity", 0.05f);
  Step();
  EXPECT_EQ(animator->GetCurrentStateName(), "Idle") << "a zero-duration transition is immediate";
  EXPECT_FALSE(animator->IsInTransition());
}

TEST_F(AnimatorTest, ExitTimeWaitsForTheStateToPlayOut) {
  animator->SetTrigger("go");
  // 31 frames finish the half-second fade into Sit, the only state from which the flag leads to
  // Up.
  Step(31);
  animator->SetBool("flag", true);
  Step();
  ASSERT_EQ(animator->GetCurrentStateName(), "Up");
  const float length = rig->MotionLength(HumanoidMotion::StandUp);
  // The cast drops the fraction of a frame, so the two checks bracket the end of the motion. A
  // length of 1.01 s would be 60.6 frames, cut to 60: Up must still hold after 57 steps, and after
  // 61 steps, 1.017 s, Idle must have taken over.
  Step(static_cast<int>(length / kFrame) - 3);
  EXPECT_EQ(animator->GetCurrentStateName(), "Up");
  Step(4);
  EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
}

// The expected poses come straight from the rig, at the time the base layer has reached, so the
// animator's blend is checked against an independent result.
TEST_F(AnimatorTest, LayerWeightBlendsTheCarryPoseIntoTheArmsOnly) {
  for (float w : {0.f, 0.5f, 1.f}) {
    animator->Rebind();
    // The weight has to be set after the rebind, which would put it back to its default of 0.
    animator->SetLayerWeight(1, w);
    Step(10);
    const float t = animator->GetCurrentStateTime(0);
    HumanoidPose idle, carry;
    rig->EvaluateMotion(HumanoidMotion::Idle, t, idle);
    rig->EvaluateMotion(HumanoidMotion::Carry, t, carry);
    for (HumanoidJoint j : {HumanoidJoint::UpperArmL, HumanoidJoint::ForeArmR}) {
      const float full = AngleBetween(idle[j], carry[j]);
      // Guards the next check: if the two poses were nearly alike, any weight would seem right.
      // With a gap of 40 degrees, weight 0.5 must leave the joint 20 degrees from idle.
      ASSERT_GT(full, 20.f);
      EXPECT_NEAR(AngleBetween(Joint(j), idle[j]), w * full, 0.05f) << "weight " << w;
    }
    EXPECT_LT(AngleBetween(Joint(HumanoidJoint::Spine), idle[HumanoidJoint::Spine]), 1e-3f)
        << "the Arms mask leaves the spine alone";
  }
  // Weights above 1 are clamped, so 3 reads back as exactly 1.
  animator->SetLayerWeight(1, 3.f);
  EXPECT_EQ(animator->GetLayerWeight(1), 1.f);
}

// Every value is moved off its default first: velocity, layer weight, state and elapsed time. Sit
// is reached from Run here, through the any-state transition.
TEST_F(AnimatorTest, RebindRestoresDefaultsAndPosesAtOnce) {
  animator->SetFloat("Velocity", 1.f);
  animator->SetLayerWeight(1, 1.f);
  Step(20);
  animator->SetTrigger("go");
  Step(40);
  ASSERT_EQ(animator->GetCurrentStateName(), "Sit");
  // No step follows, so this trigger is still pending when the rebind comes and must be cleared by
  // it.
  animator->SetTrigger("go");

  animator->Rebind();
  EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
  EXPECT_FALSE(animator->IsInTransition());
  EXPECT_EQ(animator->GetCurrentStateTime(), 0.f);
  EXPECT_EQ(animator->GetFloat("Velocity"), 0.f);
  EXPECT_FALSE(animator->GetBool("go"));
  EXPECT_EQ(animator->GetLayerWeight(1), 0.f);
  EXPECT_NEAR(HipsY(), rig->proportions.HipHeight(), 0.01f) << "the default pose is written without a frame";
}

// The rotation is held by value, so the exact comparison after 30 disabled frames shows that
// nothing wrote to the joint. The trigger set in the meantime is neither dropped nor acted on
// until the first enabled step.
TEST_F(AnimatorTest, DisabledAnimatorFreezesAndKeepsItsTriggers) {
  Step(5);
  const glm::quat arm = Joint(HumanoidJoint::UpperArmL);
  animator->SetEnabled(false);
  animator->SetTrigger("go");
  Step(30);
  EXPECT_EQ(Joint(HumanoidJoint::UpperArmL), arm);
  EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
  animator->SetEnabled(true);
  Step();
  EXPECT_EQ(animator->GetNextStateName(), "Sit");
}

TEST_F(AnimatorTest, UnknownParameterWarnsOncePerName) {
  animator->SetFloat("Speed", 1.f);
  animator->SetFloat("Speed", 2.f);
  animator->SetTrigger("jump");
  // Three calls give two warnings, one for "Speed" despite its two uses and one for "jump".
  EXPECT_EQ(CapturedWarnings(), 2);
  EXPECT_TRUE(Log::HasCaptured(LogLevel::Warning, "Animator on 'Guy': no parameter \"Speed\""));
  EXPECT_EQ(animator->GetFloat("Velocity"), 0.f);
}

// Clip states animate the animator's own tree: a marker that opens and closes on triggers.
TEST_F(AnimatorTest, ClipStatesPlayTheirTracks) {
  // Closed is listed first and no default state is named, so the animator starts there. The
  // closing clip keeps the ring active until 0.3 s so that it can be seen shrinking before it is
  // switched off.
  LoadAssets(R"([{"type": "AnimatorController", "name": "Marker",
    "parameters": [{"name": "Open", "kind": "Trigger"}, {"name": "Close", "kind": "Trigger"}],
    "clips": [
      {"name": "closed", "tracks": [{"path": "Ring", "property": "Active", "keys": [{"time": 0, "value": false}]}]},
      {"name": "open", "tracks": [
        {"path": "Ring", "property": "Active", "keys": [{"time": 0, "value": true}]},
        {"path": "Ring", "property": "Scale", "keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 1}]}]},
      {"name": "close", "tracks": [
        {"path": "Ring", "property": "Scale", "keys": [{"time": 0, "value": 1}, {"time": 0.3, "value": 0}]},
        {"path": "Ring", "property": "Active", "keys": [{"time": 0, "value": true}, {"time": 0.3, "value": false}]}]}],
    "layers": [{"name": "Base", "states": [
        {"name": "Closed", "clip": "closed"}, {"name": "Opened", "clip": "open"}, {"name": "Closing", "clip": "close"}],
      "transitions": [
        {"from": "any", "to": "Opened", "conditions": [{"parameter": "Open"}], "duration": 0},
        {"from": "Opened", "to": "Closing", "conditions": [{"parameter": "Close"}], "duration": 0}]}]}])");
  Load(R"([{"name": "Target", "components": [{"type": "Animator", "controller": "Marker"}],
            "children": [{"name": "Ring"}]}])");
  auto* marker = Find("Target").GetComponent<Animator>();
  GameObject& ring = Find("Target/Ring");
  EXPECT_FALSE(ring.activeSelf()) << "the default state's first frame is written on creation";

  marker->SetTrigger("Open");
  // 15 frames are 0.25 s, half of the 0.5 s growth. One frame changes the scale by 0.033, more
  // than the tolerance, so a state that started a frame late would fail.
  Step(15);
  EXPECT_TRUE(ring.activeSelf());
  EXPECT_NEAR(ring.transform().localScale().x, 0.5f, 0.02f);
  Step(30);
  EXPECT_FLOAT_EQ(ring.transform().localScale().y, 1.f);

  marker->SetTrigger("Close");
  // 10 frames are 0.17 s, before the key at 0.3 s that hides the ring; 15 more reach 0.42 s, after
  // it.
  Step(10);
  EXPECT_TRUE(ring.activeSelf());
  Step(15);
  EXPECT_FALSE(ring.activeSelf());
}

// One faulty controller: the name becomes the test's suffix, the layers text is the JSON array put
// into the controller, and the expected text must occur somewhere in the error message.
struct BadController {
  const char* name;
  const char* layers;
  const char* expected;
};

class AnimatorControllerData : public animtest::AnimScene, public ::testing::WithParamInterface<BadController> {};

TEST_P(AnimatorControllerData, BadNamesAreDataErrors) {
  // The three parameters cover the kinds number, trigger and bool, so a case can refer to a real
  // parameter of the wrong kind as well as to an unknown one.
  const std::string json = std::string(R"([{"type": "AnimatorController", "name": "Bad",
      "parameters": [{"name": "v"}, {"name": "t", "kind": "Trigger"}, {"name": "b", "kind": "Bool"}],
      "layers": )") + GetParam().layers + "}]";
  try {
    LoadAssets(json);
    // Reached only if the load accepts the bad data. An exception of another type is not caught
    // here and fails the test too.
    FAIL() << "expected a data error";
  } catch (const DataError& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().expected), std::string::npos) << e.what();
  }
}

// Each case breaks one rule and keeps the rest valid, so that the expected check is the one that
// trips. The transition to the unknown state B, for instance, has an exit time; without it the
// missing condition would be an error as well. Paths in the expected text count from 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorControllerData,
    ::testing::Values(
        BadController{"UnknownPose", R"([{"states": [{"name": "A", "pose": "Dance"}]}])",
                      "/layers/0/states/0/pose"},
        BadController{"UnknownTargetState",
                      R"([{"states": [{"name": "A"}], "transitions": [{"to": "B", "exitTime": 1}]}])",
                      "/layers/0/transitions/0/to"},
        BadController{"TransitionWithoutCondition",
                      R"([{"states": [{"name": "A"}], "transitions": [{"to": "A"}]}])",
                      "needs conditions or an exit time"},
        BadController{"UnknownParameter", R"([{"states": [{"name": "A"}],
            "transitions": [{"to": "A", "conditions": [{"parameter": "w"}]}]}])",
                      "no parameter named \"w\""},
        BadController{"TriggerWithComparison", R"([{"states": [{"name": "A"}],
            "transitions": [{"to": "A", "conditions": [{"parameter": "t", "mode": "Greater"}]}]}])",
                      "trigger condition"},
        BadController{"DescendingThresholds",
                      R"([{"states": [{"name": "A", "blend": {"parameter": "v",
            "points": [{"threshold": 1, "pose": "Idle"}, {"threshold": 0, "pose": "Walk"}]}}]}])",
                      "thresholds must ascend"},
        BadController{"BlendOnBool", R"([{"states": [{"name": "A", "blend": {"parameter": "b",
            "points": [{"threshold": 0, "pose": "Idle"}]}}]}])",
                      "is not a number"},
        BadController{"UnknownClip", R"([{"states": [{"name": "A", "clip": "nothing"}]}])", "no clip named"},
        BadController{"UnknownDefaultState", R"([{"defaultState": "Z", "states": [{"name": "A"}]}])",
                      "/layers/0/defaultState"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace eng
