// Poses shown between physics steps: even motion at any frame rate, game rules on the physics
// pose, teleports shown where they land.
#include <cmath>
#include <vector>

#include "PhysicsSceneFixture.h"
#include "platform/Transform.h"

namespace eng::phystest {
namespace {

// Where its object stands as the frame hooks (game rules) and the late-frame hooks (cameras)
// see it.
class PoseProbe : public Component {
 public:
  std::vector<float> ruleX;
  std::vector<float> shownX;
  void OnFrame() override { ruleX.push_back(transform().position().x); }
  void OnLateFrame() override { shownX.push_back(transform().position().x); }
};

// Moves a kinematic body along +x by MovePosition every physics step.
class KinematicWalker : public Component {
 public:
  float speed = 0.0f;
  void OnPhysicsStep() override {
    Rigidbody* rb = gameObject().GetComponent<Rigidbody>();
    rb->MovePosition(rb->position() + glm::vec3(speed * Time::fixedDeltaTime(), 0.0f, 0.0f));
  }
};

// Moves its object's transform to `to` from a hook of the kind given, once.
class Teleporter : public Component {
 public:
  enum class When { Frame, LateFrame, BodyCall } when = When::Frame;
  bool armed = false;
  glm::vec3 to{0.0f};
  void OnFrame() override {
    if (!armed || when == When::LateFrame) return;
    armed = false;
    if (when == When::BodyCall) {
      gameObject().GetComponent<Rigidbody>()->SetPosition(to);
    } else {
      transform().SetPosition(to);
    }
  }
  void OnLateFrame() override {
    if (!armed || when != When::LateFrame) return;
    armed = false;
    transform().SetPosition(to);
  }
};

class InterpolationTest : public PhysicsSceneTest {
 protected:
  void Run(float dt, float seconds) {
    const int frames = static_cast<int>(std::lround(seconds / dt));
    for (int i = 0; i < frames; ++i) Engine::Step(scene, dt, false);
  }
};

constexpr float kSpeed = 2.0f;  // world units per second along +x

TEST_F(InterpolationTest, ABodyAtConstantVelocityMovesTheSameAmountEveryFrame) {
  struct Case {
    const char* name;
    float fps;
    bool kinematic;
  } cases[] = {
      {"dynamic, 60 fps", 60.0f, false},   {"dynamic, 75 fps", 75.0f, false},
      {"dynamic, 144 fps", 144.0f, false}, {"kinematic moved by MovePosition, 60 fps", 60.0f, true},
      {"kinematic moved by MovePosition, 144 fps", 144.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    const float dt = 1.0f / c.fps;
    Rigidbody* rb = Capsule("Body", {0.0f, 0.0f, 0.0f});
    auto* probe = rb->gameObject().AddComponent<PoseProbe>();
    if (c.kinematic) {
      rb->isKinematic = true;
      rb->gameObject().AddComponent<KinematicWalker>()->speed = kSpeed;
    }
    Run(dt, 0.1f);
    if (!c.kinematic) rb->SetVelocity({kSpeed, 0.0f, 0.0f});
    Run(dt, 0.1f);  // a step at full speed lies behind the shown pose
    probe->ruleX.clear();
    probe->shownX.clear();
    Run(dt, 1.0f);
    ASSERT_GT(probe->shownX.size(), 50u);
    int stillRuleFrames = 0;
    for (size_t i = 1; i < probe->shownX.size(); ++i) {
      EXPECT_NEAR(probe->shownX[i] - probe->shownX[i - 1], kSpeed * dt, 2e-4f) << "frame " << i;
      // Rules see whole steps only: the physics pose moves by 0, 1 or more steps a frame.
      const float steps = (probe->ruleX[i] - probe->ruleX[i - 1]) / (kSpeed * Time::kFixedStep);
      EXPECT_NEAR(steps, std::round(steps), 1e-2f) << "frame " << i;
      if (std::round(steps) == 0.0f) ++stillRuleFrames;
    }
    EXPECT_GT(stillRuleFrames, 0) << "frames shorter than the step run no step at times";
    // Between frames the transform holds the physics pose again.
    EXPECT_EQ(rb->transform().position().x, rb->position().x);
    EXPECT_EQ(rb->transform().position().x, probe->ruleX.back());
  }
}

TEST_F(InterpolationTest, AMoveByCodeIsShownWhereItLandsAndBlendsOnFromThere) {
  struct Case {
    const char* name;
    Teleporter::When when;
  } cases[] = {
      {"transform set in a frame hook", Teleporter::When::Frame},
      {"Rigidbody::SetPosition in a frame hook", Teleporter::When::BodyCall},
      {"transform set in a late-frame hook, over the shown pose", Teleporter::When::LateFrame},
  };
  const glm::vec3 far{40.0f, 0.0f, 0.0f};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    constexpr float dt = 1.0f / 144.0f;
    Rigidbody* rb = Capsule("Body", {0.0f, 0.0f, 0.0f});
    auto* probe = rb->gameObject().AddComponent<PoseProbe>();
    auto* teleporter = rb->gameObject().AddComponent<Teleporter>();
    teleporter->when = c.when;
    teleporter->to = far;
    Run(dt, 0.05f);
    rb->SetVelocity({kSpeed, 0.0f, 0.0f});
    Run(dt, 0.2f);
    probe->shownX.clear();
    teleporter->armed = true;
    Run(dt, 0.5f);
    ASSERT_GT(probe->shownX.size(), 10u);
    // Never shown anywhere between the old place and the new one.
    const size_t first = c.when == Teleporter::When::LateFrame ? 1 : 0;
    for (size_t i = first; i < probe->shownX.size(); ++i) EXPECT_GE(probe->shownX[i], far.x - 1e-4f) << "frame " << i;
    // And it keeps its speed and moves evenly again once a step has run from there.
    for (size_t i = 6; i < probe->shownX.size(); ++i)
      EXPECT_NEAR(probe->shownX[i] - probe->shownX[i - 1], kSpeed * dt, 2e-4f) << "frame " << i;
    EXPECT_GT(rb->position().x, far.x);
    EXPECT_EQ(rb->transform().position().x, rb->position().x);
  }
}

// A body that stops blending while shown (disabled in a late-frame hook) keeps its physics pose.
class Disabler : public Component {
 public:
  bool armed = false;
  void OnLateFrame() override {
    if (!armed) return;
    armed = false;
    gameObject().GetComponent<Rigidbody>()->SetEnabled(false);
  }
};

TEST_F(InterpolationTest, ABodyLeavingTheWorldWhileShownGetsItsPhysicsPoseBack) {
  Rigidbody* rb = Capsule("Body", {0.0f, 0.0f, 0.0f});
  auto* probe = rb->gameObject().AddComponent<PoseProbe>();
  auto* disabler = rb->gameObject().AddComponent<Disabler>();
  Frames(3);
  rb->SetVelocity({kSpeed, 0.0f, 0.0f});
  // At 144 fps some frames end between steps, where the shown pose trails the physics pose.
  for (int i = 0; i < 200; ++i) {
    Engine::Step(scene, 1.0f / 144.0f, false);
    if (!probe->shownX.empty() && probe->shownX.back() != probe->ruleX.back()) break;
  }
  ASSERT_NE(probe->shownX.back(), probe->ruleX.back()) << "no frame showed a blended pose";
  const float physicsX = probe->ruleX.back();
  disabler->armed = true;
  probe->ruleX.clear();
  probe->shownX.clear();
  Engine::Step(scene, 1.0f / 144.0f, false);
  EXPECT_EQ(rb->transform().position().x, probe->ruleX.back());
  EXPECT_GE(probe->ruleX.back(), physicsX);
}

}  // namespace
}  // namespace eng::phystest
