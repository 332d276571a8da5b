// Tests of the ground-plane physics: motion, walls, trigger contacts, layers and ray casts.
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace eng {
namespace {

// Drives PhysicsWorld directly, with no scene or game objects, in fixed steps of 0.02. The fixture
// holds one world and builders for balls, static boxes and trigger pads; a test places them, steps
// the world and reads back positions, velocities, trigger events or ray hits. Trigger events
// describe the latest step, so they are read before the next one. Footprints lie in the x-z plane,
// and a height range from minY to maxY decides whether two colliders can meet vertically. The
// motion and pair tables build a new world for each row, while the ray table shares one layout.
constexpr float kStep = 0.02f;

// GoogleTest constructs a new fixture for each test, so the world and ballCollider start afresh.
// Ball overwrites ballCollider on every call, and PadEvents filters by it, so with several balls
// PadEvents follows the one made last.
class PhysicsTest : public ::testing::Test {
 protected:
  void StepN(int n) {
    for (int i = 0; i < n; ++i) world.Step(kStep);
  }

  // A body with one circle collider, which lands in ballCollider.
  BodyId Ball(const glm::vec3& position, ColliderDef c = {}, BodyType type = BodyType::Dynamic) {
    BodyDef def;
    def.type = type;
    def.position = position;
    const BodyId body = world.CreateBody(def);
    // Overrides the caller's shape, so a passed definition matters for its layer, heights, radius,
    // flags and user data.
    c.shape = ColliderShape::Sphere;
    ballCollider = world.AddCollider(body, c);
    return body;
  }

  // A static box on its own body.
  ColliderId StaticBox(const glm::vec3& center, float hx, float hz, ColliderDef c = {}) {
    BodyDef def;
    def.type = BodyType::Static;
    def.position = center;
    c.shape = ColliderShape::Box;
    // Half sizes along x and z; the vertical range stays whatever minY and maxY of the definition
    // say.
    c.halfExtents = {hx, hz};
    return world.AddCollider(world.CreateBody(def), c);
  }

  // Covers 2 by 2 around its centre: a pad at x = 5 reaches from 4 to 6.
  ColliderId Pad(const glm::vec3& center, ColliderDef c = {}) {
    c.trigger = true;
    return StaticBox(center, 1.0f, 1.0f, c);
  }

  // The phases of the last step's events between the pad and the ball.
  std::vector<TriggerPhase> PadEvents(ColliderId pad) const {
    // Keeps every matching event instead of the first, so a comparison with a one-element list
    // also fails when a pair is reported twice in a step.
    std::vector<TriggerPhase> phases;
    for (const TriggerEvent& e : world.TriggerEvents())
      if (e.trigger == pad && e.other == ballCollider) phases.push_back(e.phase);
    return phases;
  }

  PhysicsWorld world;
  ColliderId ballCollider;
};

using Phases = std::vector<TriggerPhase>;
const Phases kNone;
const Phases kEnter{TriggerPhase::Enter};
const Phases kStay{TriggerPhase::Stay};
const Phases kExit{TriggerPhase::Exit};

struct MotionCase {
  const char* name;
  float damping;
  float acceleration;  // along +x, applied before every step
  float startSpeed;
  float mass;
  int steps;
};

// Each step: v = (v + h·a) / (1 + h·c), then x += h·v; summed here in closed form.
TEST_F(PhysicsTest, DampingAndAccelerationFollowTheClosedForm) {
  // Two rows differ in mass alone: an acceleration must move both bodies alike.
  const MotionCase cases[] = {
      {"acceleration only", 0.0f, 2.0f, 0.0f, 1.0f, 50},
      {"damping only", 0.5f, 0.0f, 4.0f, 1.0f, 100},
      {"both", 2.0f, 3.0f, 1.0f, 1.0f, 200},
      {"both, heavy body", 2.0f, 3.0f, 1.0f, 7.5f, 200},
      {"long run", 4.0f, 20.0f, 0.0f, 2.0f, 1000},
  };
  for (const MotionCase& mc : cases) {
    SCOPED_TRACE(mc.name);
    PhysicsWorld w;
    BodyDef def;
    def.mass = mc.mass;
    def.linearDamping = mc.damping;
    def.velocity = {mc.startSpeed, 0.0f, 0.0f};
    const BodyId body = w.CreateBody(def);
    w.AddCollider(body, ColliderDef{ColliderShape::Sphere});
    for (int i = 0; i < mc.steps; ++i) {
      w.AddAcceleration(body, {mc.acceleration, 0.0f, 0.0f});
      w.Step(kStep);
    }
    // Double precision keeps the rounding of the reference well below the tolerance for the float
    // simulation.
    const double h = kStep;
    const double n = mc.steps;
    double v;
    double x;
    // Without damping k would be 1 and the geometric sum below would divide by zero, so this case
    // has its own sums.
    if (mc.damping == 0.0f) {
      v = mc.startSpeed + mc.acceleration * h * n;
      // Velocity is updated before position, so step i moves by h times the speed after i steps,
      // which gives n(n + 1)/2. For acceleration 2 over 50 steps x is 1.02, not the 1.0 of
      // continuous motion.
      x = h * (n * mc.startSpeed + mc.acceleration * h * n * (n + 1) / 2);
    } else {
      // The factor by which one step shrinks the speed. With damping 0.5 it is 1 / 1.01, so after
      // 100 steps a speed of 4 falls to about 1.48 and the body has moved about 5.04.
      const double k = 1.0 / (1.0 + h * mc.damping);
      const double kn = std::pow(k, n);
      const double sumK = k * (1 - kn) / (1 - k);  // k + k² + ... + kⁿ
      v = mc.startSpeed * kn + mc.acceleration * h * sumK;
      // The part due to acceleration sums the speeds a·h·k/(1 - k)·(1 - kⁱ) over i = 1 to n, which
      // leaves n - sumK.
      x = h * (mc.startSpeed * sumK + mc.acceleration * h * k / (1 - k) * (n - sumK));
    }
    // Relative tolerance for values above 1, absolute below, so that small results are not held to
    // an impossible precision.
    EXPECT_NEAR(w.GetVelocity(body).x, v, 1e-4 * std::max(1.0, std::fabs(v)));
    EXPECT_NEAR(w.GetPosition(body).x, x, 1e-4 * std::max(1.0, std::fabs(x)));
    EXPECT_EQ(w.GetVelocity(body).y, 0.0f);
    EXPECT_NEAR(w.GetVelocity(body).z, 0.0f, 1e-6);
    // Only the long run has settled by its end. A steady speed satisfies v = (v + h·a) / (1 +
    // h·c), hence v = a / c = 20 / 4 = 5.
    if (mc.steps >= 1000) {
      EXPECT_NEAR(w.GetVelocity(body).x, mc.acceleration / mc.damping, 1e-3);
    }
  }
}

TEST_F(PhysicsTest, WallStopsABodyPushedIntoItAndLetsItSlideAlong) {
  StaticBox({5.0f, 0.0f, 0.0f}, 0.5f, 20.0f);  // wall face at x = 4.5
  const BodyId ball = Ball({0.0f, 0.0f, 0.0f});
  world.SetLinearDamping(ball, 5.0f);
  for (int i = 0; i < 150; ++i) {
    world.AddAcceleration(ball, {40.0f, 0.0f, 10.0f});  // into the wall and along it
    world.Step(kStep);
  }
  const glm::vec3 p = world.GetPosition(ball);
  EXPECT_LE(p.x, 4.0f + 0.02f);  // radius 0.5 from the face, within the contact skin
  // The lower bound shows that the ball did reach the wall and did not halt short of it.
  EXPECT_GT(p.x, 3.9f);
  EXPECT_NEAR(world.GetVelocity(ball).x, 0.0f, 0.05f);
  EXPECT_NEAR(world.GetVelocity(ball).z, 10.0f / 5.0f, 0.05f);  // slides at full speed
}

TEST_F(PhysicsTest, TriggerReportsEnterThenStayEveryStepThenExit) {
  int padTag = 0;
  int ballTag = 0;
  ColliderDef padDef;
  padDef.userData = &padTag;
  const ColliderId pad = Pad({5.0f, 0.0f, 0.0f}, padDef);  // x from 4 to 6
  ColliderDef ballDef;
  ballDef.userData = &ballTag;
  // The start at 0.05 puts the crossings of 3.5 and 6.5 midway between two steps, so rounding
  // cannot move an event to a neighbouring step.
  const BodyId ball = Ball({0.05f, 0.0f, 0.0f}, ballDef);
  world.SetVelocity(ball, {5.0f, 0.0f, 0.0f});  // 0.1 per step

  std::vector<int> enters, stays, exits;
  // Runs well past the exit at step 65, so a late or repeated event would end up in the lists too.
  for (int step = 1; step <= 100; ++step) {
    world.Step(kStep);
    for (const TriggerEvent& e : world.TriggerEvents()) {
      ASSERT_EQ(e.trigger, pad);
      ASSERT_EQ(e.other, ballCollider);
      EXPECT_EQ(e.triggerUserData, &padTag);
      EXPECT_EQ(e.otherUserData, &ballTag);
      (e.phase == TriggerPhase::Enter ? enters : e.phase == TriggerPhase::Stay ? stays : exits)
          .push_back(step);
    }
  }
  // The ball (radius 0.5) overlaps the pad while 3.5 < x < 6.5: x = 3.55 after step 35 and
  // 6.55 after step 65.
  EXPECT_EQ(enters, std::vector<int>{35});
  ASSERT_EQ(stays.size(), 29u);
  EXPECT_EQ(stays.front(), 36);
  EXPECT_EQ(stays.back(), 64);
  EXPECT_EQ(exits, std::vector<int>{65});
}

// What the parameterised tests switch off: either collider of the pair, or the ball's whole body.
enum class Part { BallCollider, PadCollider, BallBody };

class DisableTest : public PhysicsTest, public ::testing::WithParamInterface<Part> {
 protected:
  void SetEnabled(bool enabled) {
    switch (GetParam()) {
      case Part::BallCollider: world.SetColliderEnabled(ballCollider, enabled); break;
      case Part::PadCollider: world.SetColliderEnabled(pad, enabled); break;
      case Part::BallBody: world.SetBodyEnabled(ball, enabled); break;
    }
  }
  // Members are initialised in this order after the PhysicsTest base, so the world already exists.
  // The ball's centre lies inside the pad from the start, yet nothing is reported until the first
  // step.
  ColliderId pad = Pad({0.0f, 0.0f, 0.0f});
  BodyId ball = Ball({0.2f, 0.0f, 0.0f});
};

// Disabling while inside gives one Exit, then silence while disabled although the volumes
// still overlap, and an Enter once enabled again.
TEST_P(DisableTest, DisablingWhileInsideExitsAndReenablingEntersAgain) {
  world.Step(kStep);
  EXPECT_EQ(PadEvents(pad), kEnter);
  world.Step(kStep);
  EXPECT_EQ(PadEvents(pad), kStay);
  // Disabling emits nothing by itself; the Exit comes with the next step.
  SetEnabled(false);
  world.Step(kStep);
  EXPECT_EQ(PadEvents(pad), kExit);
  for (int i = 0; i < 3; ++i) {
    world.Step(kStep);
    EXPECT_TRUE(world.TriggerEvents().empty());
  }
  SetEnabled(true);
  world.Step(kStep);
  EXPECT_EQ(PadEvents(pad), kEnter);
}

// Switched off and on again between two steps: nothing to report.
TEST_P(DisableTest, ToggleBetweenStepsIsInvisible) {
  // The first step gives Enter and the second Stay, so the pair is settled before the toggle. An
  // Exit or a new Enter after it would show that the toggle was noticed.
  StepN(2);
  SetEnabled(false);
  SetEnabled(true);
  world.Step(kStep);
  EXPECT_EQ(PadEvents(pad), kStay);
}

// The lambda turns each parameter into a test name suffix, which GoogleTest requires to be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Parts, DisableTest,
                         ::testing::Values(Part::BallCollider, Part::PadCollider, Part::BallBody),
                         [](const ::testing::TestParamInfo<Part>& part) {
                           switch (part.param) {
                             case Part::BallCollider: return std::string("BallCollider");
                             case Part::PadCollider: return std::string("PadCollider");
                             case Part::BallBody: return std::string("BallBody");
                           }
                           return std::string("Unknown");
                         });

TEST_F(PhysicsTest, DisabledCollidersNeitherTriggerNorCollide) {
  const ColliderId pad = Pad({3.0f, 0.0f, 0.0f});
  ColliderDef wallDef;
  wallDef.enabled = false;
  StaticBox({6.0f, 0.0f, 0.0f}, 0.5f, 5.0f, wallDef);
  ColliderDef ballDef;
  ballDef.enabled = false;
  const BodyId ball = Ball({0.0f, 0.0f, 0.0f}, ballDef);
  world.SetVelocity(ball, {5.0f, 0.0f, 0.0f});
  // The body moves although its only collider is off: 60 steps of 0.1 carry it across the pad to x
  // = 6, in the middle of the disabled wall.
  for (int i = 0; i < 60; ++i) {
    world.Step(kStep);
    EXPECT_TRUE(PadEvents(pad).empty());
  }
  // The ball becomes solid while inside the wall's footprint. If the wall counted, it would be
  // held or pushed out; instead 40 more steps take it to about x = 10.
  world.SetColliderEnabled(ballCollider, true);
  StepN(40);  // the disabled wall does not stop the ball either
  EXPECT_GT(world.GetPosition(ball).x, 8.0f);
}

TEST_F(PhysicsTest, DestroyingABodyEndsItsPairsSilently) {
  const ColliderId pad = Pad({0.0f, 0.0f, 0.0f});
  const BodyId ball = Ball({0.0f, 0.0f, 0.0f});
  StepN(2);
  // Unlike disabling, which gives an Exit on the next step, destroying ends the contact without an
  // event and invalidates the body's collider as well.
  world.DestroyBody(ball);
  EXPECT_FALSE(world.IsValid(ball));
  EXPECT_FALSE(world.IsValid(ballCollider));
  world.Step(kStep);
  EXPECT_TRUE(world.TriggerEvents().empty());
  // The slot is reused by a new body; the old handles stay stale.
  const BodyId next = Ball({0.0f, 0.0f, 0.0f});
  EXPECT_FALSE(world.IsValid(ball));
  // A write through the stale handle must do nothing; if the slot alone were compared, it would
  // set the new body moving.
  world.SetVelocity(ball, {1.0f, 0.0f, 0.0f});
  EXPECT_EQ(world.GetVelocity(next), glm::vec3(0.0f));
  world.Step(kStep);
  // Ball has stored the new collider in ballCollider, so this is the new pair's own Enter, not a
  // Stay carried over from the destroyed ball.
  EXPECT_EQ(PadEvents(pad), kEnter);
}

// One combination of ball and pad. Both bodies keep the default position, so the footprints
// overlap and the other fields decide whether an event is due.
struct PairCase {
  const char* name;
  int ballLayer;
  float ballMinY;
  BodyType ballType;
  bool ballIsTrigger;
  bool layersMeet;
  float halfLength;  // > 0: a lying capsule, three fixtures on the pad at once
  Phases expected;
};

TEST_F(PhysicsTest, OnlyPairsThatMeetTrigger) {
  const PairCase cases[] = {
      {"meet", 1, 0.0f, BodyType::Dynamic, false, true, 0.0f, kEnter},
      {"lying capsule meets once", 1, 0.0f, BodyType::Dynamic, false, true, 0.3f, kEnter},
      {"kinematic meets a static pad", 1, 0.0f, BodyType::Kinematic, false, true, 0.0f, kEnter},
      {"layers do not meet", 1, 0.0f, BodyType::Dynamic, false, false, 0.0f, kNone},
      {"heights apart", 1, 2.5f, BodyType::Dynamic, false, true, 0.0f, kNone},
      {"two static bodies", 1, 0.0f, BodyType::Static, false, true, 0.0f, kNone},
      {"two triggers", 1, 0.0f, BodyType::Dynamic, true, true, 0.0f, kNone},
  };
  for (const PairCase& pc : cases) {
    SCOPED_TRACE(pc.name);
    PhysicsWorld w;
    w.SetLayerCollision(1, 2, pc.layersMeet);
    BodyDef padBody;
    padBody.type = BodyType::Static;
    ColliderDef padDef;
    padDef.trigger = true;
    padDef.layer = 2;
    // A ball spanning y 0 to 2 overlaps this range; the one from 2.5 to 4.5 passes above it.
    padDef.maxY = 0.1f;  // a pad on the floor
    const ColliderId pad = w.AddCollider(w.CreateBody(padBody), padDef);
    BodyDef ballBody;
    ballBody.type = pc.ballType;
    ColliderDef ballDef;
    ballDef.shape = ColliderShape::Capsule;
    ballDef.layer = pc.ballLayer;
    ballDef.minY = pc.ballMinY;
    ballDef.maxY = pc.ballMinY + 2.0f;
    ballDef.trigger = pc.ballIsTrigger;
    ballDef.halfLength = pc.halfLength;
    ballDef.radius = 0.3f;
    const ColliderId ballCol = w.AddCollider(w.CreateBody(ballBody), ballDef);
    w.Step(kStep);
    Phases phases;
    for (const TriggerEvent& e : w.TriggerEvents()) {
      EXPECT_EQ(e.trigger, pad);
      EXPECT_EQ(e.other, ballCol);
      phases.push_back(e.phase);
    }
    // Comparing the whole list means that the lying capsule must give one Enter for the pair, not
    // one for each of its fixtures.
    EXPECT_EQ(phases, pc.expected);
  }
}

TEST_F(PhysicsTest, LayersAndHeightsDecideWhatAWallStops) {
  world.SetLayerCollision(3, 4, false);
  ColliderDef wallDef;
  wallDef.layer = 4;
  StaticBox({3.0f, 0.0f, 0.0f}, 0.5f, 5.0f, wallDef);  // from y 0 to 2
  ColliderDef ghostDef;
  ghostDef.layer = 3;
  const BodyId ghost = Ball({0.0f, 0.0f, 0.0f}, ghostDef);
  ColliderDef highDef;
  highDef.minY = 2.5f;
  highDef.maxY = 3.0f;
  const BodyId high = Ball({0.0f, 0.0f, -2.0f}, highDef);
  const BodyId solid = Ball({0.0f, 0.0f, 2.0f});
  // The balls run side by side 2 apart with radius 0.5, so they do not touch each other. At 0.1
  // per step the free ones get to about x = 10, while the solid one stops at 2.5 - 0.5 = 2.
  for (BodyId b : {ghost, high, solid}) world.SetVelocity(b, {5.0f, 0.0f, 0.0f});
  StepN(100);
  EXPECT_GT(world.GetPosition(ghost).x, 9.0f);
  EXPECT_GT(world.GetPosition(high).x, 9.0f);
  EXPECT_LT(world.GetPosition(solid).x, 2.1f);
}

TEST_F(PhysicsTest, TurningTheBodyTurnsItsFootprint) {
  BodyDef def;
  def.angularDamping = 0.0f;
  const BodyId body = world.CreateBody(def);
  ColliderDef bar;
  bar.halfExtents = {0.25f, 2.0f};
  bar.offset = {0.0f, 2.0f};  // from the body's centre forward (local +z) to 4
  bar.trigger = true;         // keeps the test free of contacts
  world.AddCollider(body, bar);
  // Degrees per second: 50 steps of 0.02 make one second, and without angular damping the body
  // turns exactly 90 degrees.
  world.SetAngularVelocity(body, 90.0f);
  StepN(50);
  EXPECT_NEAR(world.GetRotation(body), 90.0f, 0.01f);
  // A yaw of 90 degrees faces +x: the bar now runs along x from 0 to 4.
  RaycastHit hit;
  const glm::vec3 back(0.0f, 0.0f, -1.0f);
  // Before the turn the bar lay within 0.25 of x = 0 and this ray at x = 2 would have missed. Now
  // it meets the bar's side, half a width of 0.25 from the axis.
  ASSERT_TRUE(world.Raycast({2.0f, 1.0f, 5.0f}, back, 10.0f, PhysicsWorld::kAllLayers, hit));
  EXPECT_NEAR(hit.point.z, 0.25f, 1e-3);
  // A miss on the other side shows that the bar swung towards +x and not -x.
  EXPECT_FALSE(world.Raycast({-2.0f, 1.0f, 5.0f}, back, 10.0f, PhysicsWorld::kAllLayers, hit));

  world.SetFreezeRotation(body, true);
  // With rotation frozen, the spin must have no effect and the yaw reached before must stay.
  world.SetAngularVelocity(body, 90.0f);
  StepN(10);
  EXPECT_NEAR(world.GetRotation(body), 90.0f, 0.01f);
  EXPECT_EQ(world.GetMass(body), 1.0f);
}

// The point and normal are compared for hits alone; rows that miss leave them empty.
struct RayCase {
  const char* name;
  glm::vec3 origin;
  glm::vec3 direction;
  float maxDistance;
  uint32_t mask;
  bool hits;
  glm::vec3 point;
  glm::vec3 normal;
};

// Takes layers 0 to 31; a larger shift is undefined for a 32-bit value.
constexpr uint32_t Bit(int layer) { return 1u << layer; }

TEST_F(PhysicsTest, RaycastsHitTheNearestVolumeOrPlaneInTheMask) {
  // Along +x from the origin: a trigger (layer 4) over x 2..4, box A (layer 1) over 4.5..5.5,
  // box B (layer 2) over 9.5..10.5, all from y 0 to 2; the floor plane y = 0 (layer 3); a
  // circle of radius 1 (layer 5) at z = -10.
  ColliderDef triggerDef;
  triggerDef.layer = 4;
  Pad({3.0f, 0.0f, 0.0f}, triggerDef);
  ColliderDef a;
  a.layer = 1;
  const ColliderId boxA = StaticBox({5.0f, 0.0f, 0.0f}, 0.5f, 0.5f, a);
  ColliderDef b;
  b.layer = 2;
  StaticBox({10.0f, 0.0f, 0.0f}, 0.5f, 0.5f, b);
  ColliderDef floorDef;
  floorDef.shape = ColliderShape::Plane;
  floorDef.layer = 3;
  BodyDef floorBody;
  floorBody.type = BodyType::Static;
  world.AddCollider(world.CreateBody(floorBody), floorDef);
  ColliderDef round;
  round.layer = 5;
  round.radius = 1.0f;
  Ball({0.0f, 0.0f, -10.0f}, round, BodyType::Static);

  const glm::vec3 px(1, 0, 0);
  const glm::vec3 up(0, 1, 0);
  const glm::vec3 down(0, -1, 0);
  // Normals face the side the ray comes from, so the floor seen from below gives down. A ray
  // starting inside box A ignores that box and reaches B at 9.5. The slanting row falls as fast as
  // it advances, so at x = 4.5 it has dropped from 5 to 0.5. A zero direction is a plain miss.
  const RayCase cases[] = {
      {"nearest is the trigger", {0, 1, 0}, px, 100, PhysicsWorld::kAllLayers, true, {2, 1, 0}, -px},
      {"trigger masked out", {0, 1, 0}, px, 100, Bit(1) | Bit(2), true, {4.5f, 1, 0}, -px},
      {"only the far box", {0, 1, 0}, px, 100, Bit(2), true, {9.5f, 1, 0}, -px},
      {"nothing in the mask", {0, 1, 0}, px, 100, Bit(6), false, {}, {}},
      {"too short", {0, 1, 0}, px, 4.4f, Bit(1), false, {}, {}},
      {"long enough", {0, 1, 0}, px, 4.6f, Bit(1), true, {4.5f, 1, 0}, -px},
      {"over the boxes", {0, 2.5f, 0}, px, 100, Bit(1) | Bit(2), false, {}, {}},
      {"down onto a box top", {5, 10, 0}, down, 100, Bit(1) | Bit(3), true, {5, 2, 0}, up},
      {"down onto the floor", {0, 10, 5}, down, 100, PhysicsWorld::kAllLayers, true, {0, 0, 5}, up},
      {"floor seen from below", {0, -3, 5}, up, 100, Bit(3), true, {0, 0, 5}, down},
      {"slanting into a box side", {0, 5, 0}, {1, -1, 0}, 100, Bit(1), true, {4.5f, 0.5f, 0}, -px},
      {"starting inside a box", {5, 1, 0}, px, 100, Bit(1) | Bit(2), true, {9.5f, 1, 0}, -px},
      {"circle footprint", {-5, 1, -10}, px, 100, Bit(5), true, {-1, 1, -10}, -px},
      {"zero direction", {0, 1, 0}, {0, 0, 0}, 100, PhysicsWorld::kAllLayers, false, {}, {}},
  };
  for (const RayCase& rc : cases) {
    SCOPED_TRACE(rc.name);
    RaycastHit hit;
    ASSERT_EQ(world.Raycast(rc.origin, rc.direction, rc.maxDistance, rc.mask, hit), rc.hits);
    if (!rc.hits) continue;
    EXPECT_NEAR(glm::length(hit.point - rc.point), 0.0f, 1e-4);
    EXPECT_NEAR(glm::length(hit.normal - rc.normal), 0.0f, 1e-4);
    // Measured as world length even for a direction that is not normalised: the slanting row
    // travels 4.5·sqrt(2), about 6.36.
    EXPECT_NEAR(hit.distance, glm::length(rc.point - rc.origin), 1e-4);
  }

  RaycastHit hit;
  ASSERT_TRUE(world.Raycast({0, 1, 0}, px, 100, Bit(1), hit));
  EXPECT_EQ(hit.collider, boxA);
  EXPECT_EQ(hit.body, world.GetColliderBody(boxA));
  // The settings from here on add up: with triggers ignored the ray passes the pad to box A, and
  // with box A disabled as well it goes on to B. No step runs in between, so both changes act on
  // the next cast.
  world.SetQueriesHitTriggers(false);
  ASSERT_TRUE(world.Raycast({0, 1, 0}, px, 100, PhysicsWorld::kAllLayers, hit));
  EXPECT_EQ(hit.collider, boxA);
  world.SetColliderEnabled(boxA, false);
  ASSERT_TRUE(world.Raycast({0, 1, 0}, px, 100, Bit(1) | Bit(2), hit));
  EXPECT_NEAR(hit.point.x, 9.5f, 1e-4);
}

}  // namespace
}  // namespace eng
