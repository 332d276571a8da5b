// Tests of Rigidbody and the colliders through the frame loop: motion, force modes, walls, poses.
#include "platform/physics/Rigidbody.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "PhysicsSceneFixture.h"
#include "platform/Transform.h"

namespace eng::phystest {
namespace {

// Pushes its object's body with a fixed force every physics step, as a movement script does.
class Pusher : public Component {
 public:
  // Set by the test after AddComponent. The object must also carry a Rigidbody, because
  // OnPhysicsStep uses it without a check.
  glm::vec3 force{0.0f};
  ForceMode mode = ForceMode::Acceleration;
  void OnPhysicsStep() override { gameObject().GetComponent<Rigidbody>()->AddForce(force, mode); }
};

class RigidbodyTest : public PhysicsSceneTest {};

struct MotionCase {
  const char* name;
  ForceMode mode;
  float force;  // along +x, applied every step
  float mass;
  float drag;
  float expectedAcceleration;  // what the force makes of it, per second²
};

// Each step: v = (v + h·a) / (1 + h·drag), x += h·v; followed here step by step.
TEST_F(RigidbodyTest, DampingAndAccelerationOverFixedSteps) {
  // The expected acceleration equals the force, except in Force mode, where the mass divides it: 3
  // / 6 = 0.5. The second row has the same mass of 6 in Acceleration mode and must still reach 3.
  const MotionCase cases[] = {
      {"acceleration, light", ForceMode::Acceleration, 3.0f, 1.0f, 0.0f, 3.0f},
      {"acceleration ignores the mass", ForceMode::Acceleration, 3.0f, 6.0f, 2.0f, 3.0f},
      {"force is divided by the mass", ForceMode::Force, 3.0f, 6.0f, 2.0f, 0.5f},
      {"drag bounds the speed", ForceMode::Acceleration, 20.0f, 2.0f, 5.0f, 20.0f},
  };
  constexpr int kSteps = 120;
  for (const MotionCase& mc : cases) {
    SCOPED_TRACE(mc.name);
    // Gives every row an empty scene and world, so no body of an earlier row is left to interfere.
    Restart();
    Rigidbody* rb = Capsule("Body", {0.0f, 0.7f, 0.0f});
    rb->mass = mc.mass;
    rb->drag = mc.drag;  // changed after creation: taken at the next step
    auto* pusher = rb->gameObject().AddComponent<Pusher>();
    pusher->force = {mc.force, 0.0f, 0.0f};
    pusher->mode = mc.mode;
    Frames(1);  // the pusher's first-frame hook runs before it can push
    // Taken after the first frame, because that frame may already have moved the body; the
    // reference then continues from the same state.
    const float x0 = rb->position().x;
    const float v0 = rb->velocity().x;
    Steps(kSteps);
    const double h = Time::kFixedStep;
    double v = v0;
    double x = x0;
    for (int i = 0; i < kSteps; ++i) {
      // The new speed is used for the move on the next line, as in the simulation; swapping the
      // two lines would put x one step behind.
      v = (v + h * mc.expectedAcceleration) / (1.0 + h * mc.drag);
      x += h * v;
    }
    EXPECT_NEAR(rb->velocity().x, v, 1e-3 * std::max(1.0, v));
    EXPECT_NEAR(rb->transform().position().x, x, 1e-3 * std::max(1.0, x)) << "pose written back";
    EXPECT_FLOAT_EQ(rb->transform().position().y, 0.7f) << "height kept from the transform";
    // The steady speed is force over drag, 20 / 5 = 4. It is checked for the row with the
    // strongest drag, which has settled by the end.
    if (mc.drag == 5.0f) {
      EXPECT_NEAR(rb->velocity().x, mc.expectedAcceleration / mc.drag, 0.05) << "terminal speed";
    }
  }
}

struct ModeCase {
  ForceMode mode;
  float expectedSpeed;  // after one step from rest, force 2 on a body of mass 4
};

TEST_F(RigidbodyTest, ForceModesChangeTheVelocityAsDocumented) {
  const float h = Time::kFixedStep;
  // Force and Impulse divide by the mass of 4, Acceleration and VelocityChange do not; Force and
  // Acceleration are also scaled by the step length. An Impulse of 2 thus gives a speed of 0.5, a
  // VelocityChange of 2 gives 2.
  const ModeCase cases[] = {
      {ForceMode::Force, 2.0f / 4.0f * h},
      {ForceMode::Acceleration, 2.0f * h},
      {ForceMode::Impulse, 2.0f / 4.0f},
      {ForceMode::VelocityChange, 2.0f},
  };
  for (const ModeCase& mc : cases) {
    SCOPED_TRACE(static_cast<int>(mc.mode));
    Restart();
    Rigidbody* rb = Capsule("Body", {0.0f, 0.0f, 0.0f});
    rb->mass = 4.0f;
    Steps(1);  // the mass is taken at a step
    rb->AddForce({2.0f, 0.0f, 0.0f}, mc.mode);
    // AddForce is called once and takes effect in this step; the capsule has no drag, so the speed
    // is exactly what the mode made of it.
    Steps(1);
    EXPECT_NEAR(rb->velocity().x, mc.expectedSpeed, 1e-5);
  }
}

TEST_F(RigidbodyTest, KinematicAndStaticBodiesIgnoreForces) {
  for (BodyType type : {BodyType::Kinematic, BodyType::Static}) {
    Restart();
    Rigidbody* rb = Capsule("Body", {0.0f, 0.0f, 0.0f});
    rb->bodyType = type;
    // Lets the changed body type reach the world before the force is applied.
    Steps(1);
    // A VelocityChange of 5 would move a dynamic body at once whatever its mass, so a position of
    // exactly 0 means that it was ignored.
    rb->AddForce({5.0f, 0.0f, 0.0f}, ForceMode::VelocityChange);
    Steps(10);
    EXPECT_EQ(rb->transform().position().x, 0.0f);
  }
}

struct WallCase {
  const char* name;
  bool wallEnabled;
  bool layersMeet;
  bool stopped;
};

TEST_F(RigidbodyTest, WallStopsAPushedBodyUnlessItCannotMeetIt) {
  const WallCase cases[] = {
      {"a wall stops the body", true, true, true},
      {"a disabled wall collider lets it through", false, true, false},
      {"layers that do not meet let it through", true, false, false},
  };
  for (const WallCase& wc : cases) {
    SCOPED_TRACE(wc.name);
    Restart();
    BoxCollider* wall = Wall("Wall", {5.0f, 0.0f, 0.0f}, {1.0f, 2.0f, 20.0f});  // face at x = 4.5
    wall->gameObject().SetLayer(3);
    wall->SetEnabled(wc.wallEnabled);
    // Layer 3 is the wall's; the body stays on the default layer 0.
    if (!wc.layersMeet) PhysicsSystem::Get().SetLayerCollision(3, 0, false);
    Rigidbody* rb = Capsule("Body", {0.0f, 0.0f, 0.0f}, 4.0f);
    rb->gameObject().AddComponent<Pusher>()->force = {40.0f, 0.0f, 0.0f};
    Frames(150);
    const float x = rb->transform().position().x;
    if (wc.stopped) {
      EXPECT_LE(x, 4.0f + 0.02f) << "radius 0.5 from the face";
      EXPECT_GT(x, 3.9f);
      EXPECT_NEAR(rb->velocity().x, 0.0f, 0.05f);
    } else {
      // The wall ends at 5.5, so with radius 0.5 a centre beyond 6 is clear of its far side.
      EXPECT_GT(x, 6.0f);
    }
  }
}

// The cart itself has no collider, so it can be stopped through the child's sphere alone. The
// sphere's centre halts at 4.5 - 0.5 = 4 and the root 1.5 behind it, at 2.5.
TEST_F(RigidbodyTest, ColliderOnAChildBelongsToTheParentsBody) {
  Wall("Wall", {5.0f, 0.0f, 0.0f}, {1.0f, 2.0f, 20.0f});
  GameObject* root = Object("Cart", {0.0f, 0.0f, 0.0f});
  Rigidbody* rb = root->AddComponent<Rigidbody>();
  rb->drag = 4.0f;
  rb->freezeRotation = true;
  root->AddComponent<Pusher>()->force = {40.0f, 0.0f, 0.0f};
  // The child's sphere sits 1.5 ahead of the body's centre.
  SphereCollider* bumper = Object("Bumper", {1.5f, 0.0f, 0.0f}, glm::vec3(1.0f), &root->transform())
                               ->AddComponent<SphereCollider>();
  Frames(150);
  EXPECT_EQ(bumper->attachedRigidbody(), rb);
  EXPECT_NEAR(root->transform().position().x, 4.5f - 0.5f - 1.5f, 0.03f);
  EXPECT_NEAR(bumper->transform().position().x, 4.0f, 0.03f) << "the child moves with its parent";
}

TEST_F(RigidbodyTest, KinematicBodyFollowsItsTransformAndPushesDynamicBodies) {
  Rigidbody* pushed = Capsule("Crate", {2.0f, 0.0f, 0.0f}, 1.0f);
  Rigidbody* plough = Capsule("Plough", {0.0f, 0.0f, 0.0f});
  plough->isKinematic = true;
  for (int i = 0; i < 60; ++i) {
    // Sixty moves of 0.05 add up to 3. The transform leads and the body follows, the reverse of a
    // dynamic body, whose pose is written back to its transform.
    plough->transform().SetPosition(plough->transform().position() + glm::vec3(0.05f, 0.0f, 0.0f));
    Frames(1);
  }
  EXPECT_NEAR(plough->transform().position().x, 3.0f, 1e-4);
  EXPECT_NEAR(plough->position().x, 3.0f, 0.06f) << "the body follows within a step";
  // Two capsules of radius 0.5 touch with their centres 1 apart, so a plough at 3 should have
  // driven the crate to about 4; the margin allows for the body's lag.
  EXPECT_GT(pushed->transform().position().x, 3.9f) << "pushed ahead, never overlapped";
}

// A camera rig: a body without colliders, panned by setting its velocity, slowed by its drag.
TEST_F(RigidbodyTest, BodyWithoutCollidersGlidesOnItsVelocityUnderDrag) {
  GameObject* rig = Object("Rig", {0.0f, 12.0f, -6.0f});
  Rigidbody* rb = rig->AddComponent<Rigidbody>();
  rb->drag = 3.0f;
  rb->SetVelocity({0.0f, 5.0f, 6.0f});  // the height is not simulated
  Steps(1);
  const double h = Time::kFixedStep;
  EXPECT_NEAR(rb->velocity().z, 6.0 / (1.0 + h * 3.0), 1e-4);
  // The upward 5 is dropped, which also keeps the rig at height 12 at the end.
  EXPECT_EQ(rb->velocity().y, 0.0f);
  Steps(200);
  EXPECT_NEAR(rb->velocity().z, 0.0f, 0.02f);
  // The damped steps sum to speed over drag whatever the step length: 6 / 3 = 2, so the rig comes
  // to rest near z = -4.
  EXPECT_NEAR(rig->transform().position().z, -6.0f + 6.0f / 3.0f, 0.05f) << "glides v / drag";
  EXPECT_FLOAT_EQ(rig->transform().position().y, 12.0f);
}

TEST_F(RigidbodyTest, MovingTheTransformTeleportsADynamicBodyAndKeepsItsVelocity) {
  Rigidbody* rb = Capsule("Body", {0.0f, 0.0f, 0.0f});
  rb->SetVelocity({1.0f, 0.0f, 0.0f});
  Steps(5);
  rb->transform().SetPosition({10.0f, 0.5f, -3.0f});
  Steps(1);
  // The step first takes over the new pose and then moves on from it, so x is one step of travel
  // at speed 1 past 10.
  EXPECT_NEAR(rb->transform().position().x, 10.0f + Time::kFixedStep, 1e-4);
  EXPECT_NEAR(rb->transform().position().z, -3.0f, 1e-4);
  EXPECT_FLOAT_EQ(rb->transform().position().y, 0.5f);
  EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-5);
}

TEST_F(RigidbodyTest, SetRotationTurnsBodyAndTransformToTheYaw) {
  Rigidbody* rb = Capsule("Body", {0.0f, 0.0f, 0.0f});
  // A yaw of 90 degrees turns forward from +z to +x; a pitch that was kept would show in forward.y
  // below.
  rb->SetRotation(QuatFromEuler({20.0f, 90.0f, 0.0f}));  // the pitch is dropped
  Steps(2);
  const glm::vec3 forward = rb->transform().forward();
  EXPECT_NEAR(forward.x, 1.0f, 1e-4);
  EXPECT_NEAR(forward.y, 0.0f, 1e-4);
  EXPECT_NEAR(glm::dot(rb->rotation() * glm::vec3(0, 0, 1), glm::vec3(1, 0, 0)), 1.0f, 1e-4);
}

TEST_F(RigidbodyTest, DisabledBodyLeavesTheWorldAndComesBackWhereItsTransformIs) {
  Wall("Wall", {5.0f, 0.0f, 0.0f}, {1.0f, 2.0f, 20.0f});
  Rigidbody* rb = Capsule("Body", {0.0f, 0.0f, 0.0f});
  rb->SetVelocity({2.0f, 0.0f, 0.0f});
  Steps(10);
  rb->gameObject().SetActive(false);
  // The body leaves the world as soon as its object is deactivated, without waiting for a step,
  // and its velocity then reads as zero.
  EXPECT_TRUE(rb->bodyId().IsNull());
  EXPECT_EQ(rb->velocity(), glm::vec3(0.0f));
  rb->transform().SetPosition({8.0f, 0.0f, 0.0f});  // beyond the wall
  rb->gameObject().SetActive(true);
  // The velocity is set anew for the returned body. In 3 seconds it would drift from 8 to 5, but
  // the far face at 5.5 stops it at 6. Had it come back at its old place, it would be moving away
  // from the wall.
  rb->SetVelocity({-1.0f, 0.0f, 0.0f});
  Frames(180);
  EXPECT_NEAR(rb->transform().position().x, 6.0f, 0.03f) << "stopped by the wall's far face";
}

TEST_F(RigidbodyTest, UnloadingTheSceneEmptiesTheWorldForTheNextOne) {
  Wall("Wall", {5.0f, 0.0f, 0.0f}, {1.0f, 2.0f, 20.0f});
  Capsule("Body", {0.0f, 0.0f, 0.0f});
  Steps(1);
  // The wall counts too: a collider without a Rigidbody gets a static body of its own.
  EXPECT_EQ(PhysicsSystem::Get().world().BodyCount(), 2);
  Engine::UnloadScene(scene);
  EXPECT_EQ(PhysicsSystem::Get().world().BodyCount(), 0);
  Rigidbody* next = Capsule("Next", {0.0f, 0.0f, 0.0f});
  next->SetVelocity({1.0f, 0.0f, 0.0f});
  Steps(10);
  // At speed 1 without drag the new body covers exactly ten steps of travel, so nothing from the
  // unloaded scene holds it back.
  EXPECT_NEAR(next->transform().position().x, 10 * Time::kFixedStep, 1e-4);
  EXPECT_EQ(PhysicsSystem::Get().world().BodyCount(), 1);
}

}  // namespace
}  // namespace eng::phystest
