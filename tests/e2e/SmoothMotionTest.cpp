// The physics sample at 60 frames a second with 0.02 s physics steps: the capsule the sample's
// script steers is shown moving on every frame while its body moves, although some frames run
// no physics step at all.
#include <cmath>
#include <vector>

#include "GameSession.h"
#include "platform/physics/Rigidbody.h"

namespace {

// Watches the sample's player body: its pose as the game rules see it (after the frame hooks) and
// as the cameras and the renderer see it (after the late-frame hooks).
class PoseWatch : public eng::EngineSystem {
 public:
  struct Frame {
    glm::vec3 rule{0.f};
    glm::vec3 shown{0.f};
    float speed = 0.f;
  };
  std::vector<Frame> frames;

  eng::SystemOrder order() const override { return eng::SystemOrder::Tools; }
  void OnAfterFrame() override {
    eng::Rigidbody* body = Body();
    if (!body) return;
    frames.emplace_back();
    frames.back().rule = body->transform().position();
    frames.back().speed = glm::length(body->velocity());
  }
  void OnLateFrame() override {
    if (eng::Rigidbody* body = Body(); body && !frames.empty()) frames.back().shown = body->transform().position();
  }

 private:
  eng::Rigidbody* Body() {
    eng::Scene* scene = eng::Scene::Active();
    eng::GameObject* player = scene ? scene->Find("Player") : nullptr;
    return player ? player->GetComponent<eng::Rigidbody>() : nullptr;
  }
};

TEST_F(GameSession, ThePhysicsSampleShowsEveryFrameOfMotion) {
  StartProcess(false, FindContentDir() + "/scenes/physics_sample.json");
  PoseWatch watch;
  eng::Engine::AddSystem(&watch);
  Step(60 * 8);  // the sample's script walks the capsule left and right, with pauses
  eng::Engine::RemoveSystem(&watch);
  ASSERT_GT(watch.frames.size(), 400u);

  int moving = 0, shownStill = 0, ruleStill = 0;
  for (size_t i = 1; i < watch.frames.size(); ++i) {
    const PoseWatch::Frame& a = watch.frames[i - 1];
    const PoseWatch::Frame& b = watch.frames[i];
    if (a.speed < 0.1f || b.speed < 0.1f) continue;  // at rest, or all but
    ++moving;
    if (glm::length(b.shown - a.shown) < 1e-5f) ++shownStill;
    if (glm::length(b.rule - a.rule) < 1e-5f) ++ruleStill;
  }
  EXPECT_GT(moving, 100) << "the script moves the capsule";
  EXPECT_EQ(shownStill, 0) << "frames shown without movement while the body moves";
  EXPECT_GT(ruleStill, 0) << "the physics pose moves in whole steps: some frames run none";
  EXPECT_EQ(eng::Log::ErrorCount(), 0);
}

}  // namespace
