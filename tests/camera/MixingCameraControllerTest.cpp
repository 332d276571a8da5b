// Camera blends: the start view, blends to a child, and a blend that replaces a running one.
#include "camera/MixingCameraController.h"

#include "CameraTestSupport.h"

namespace {

using cameratest::CameraTest;

// Checks how a controller shares the weights of a mixer's three child cameras. MakeController
// builds the mixer, its children and the controller; a test then calls SetCamera, steps frames and
// compares all three weights. Blends are linear, so the expected weights follow from the number of
// frames run.
class MixingCameraControllerTest : public CameraTest {
 protected:
  // A mixer with three child cameras and its controller (linear blends of 1 s).
  MixingCameraController* MakeController(int awake, int gameCamera) {
    eng::GameObject* m = Object("Mixer");
    mixer = m->AddComponent<eng::CameraMixer>();
    for (const char* name : {"Menu", "Game", "Close"}) Object(name, m)->AddComponent<eng::VirtualCamera>();
    // All fields are set between CreateObjectForBuild and FinishBuild, so the controller has its
    // mixer and indices when the build ends.
    eng::GameObject* o = scene.CreateObjectForBuild("Controller", nullptr);
    auto* c = o->AddComponent<MixingCameraController>();
    c->mixer = mixer;
    c->easeType = eng::Ease::Linear;
    c->changeDuration = 1.f;
    c->awakeCamIndex = awake;
    c->gameCameraIndex = gameCamera;
    scene.FinishBuild(*o);
    return c;
  }
  glm::vec3 Weights() const { return {mixer->GetWeight(0), mixer->GetWeight(1), mixer->GetWeight(2)}; }
  void ExpectWeights(const glm::vec3& expected, float tolerance = 1e-4f) const {
    const glm::vec3 w = Weights();
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(w[i], expected[i], tolerance) << "child " << i;
  }
  eng::CameraMixer* mixer = nullptr;
};

TEST_F(MixingCameraControllerTest, StartViewIsInPlaceAfterTheFirstFrame) {
  MixingCameraController* c = MakeController(2, 1);
  Frame();
  ExpectWeights({0.f, 0.f, 1.f});
  EXPECT_EQ(c->currentTweens.size(), 3u);
}

TEST_F(MixingCameraControllerTest, IndexZeroBlendsToTheGameCamera) {
  MixingCameraController* c = MakeController(1, 2);
  Frame();
  // Index 0 selects gameCameraIndex, here child 2, not child 0.
  c->SetCamera(0, 1.f);
  Frames(30);
  ExpectWeights({0.f, 0.5f, 0.5f}, 0.02f);
  // 30 + 31 frames are one more than the 60 of a 1 s blend, so the end is surely passed.
  Frames(31);
  ExpectWeights({0.f, 0.f, 1.f});
}

TEST_F(MixingCameraControllerTest, NewBlendStartsFromTheWeightsReached) {
  MixingCameraController* c = MakeController(0, 0);  // index 0 asks for the game camera, child 0
  Frame();
  ExpectWeights({1.f, 0.f, 0.f});
  c->SetCamera(1);
  Frames(30);
  const glm::vec3 reached = Weights();
  EXPECT_NEAR(reached.x, 0.5f, 0.02f);
  // Copied because SetCamera puts new tweens in currentTweens, and the old ones are queried
  // afterwards.
  const std::vector<eng::Tween> old = c->currentTweens;
  c->SetCamera(2);
  for (const eng::Tween& t : old) EXPECT_FALSE(t.IsActive());
  Frame();
  const glm::vec3 next = Weights();
  // One linear frame moves a weight by about 0.5 / 60 = 0.008, well under 0.02; a restart from 1
  // or 0 would jump by 0.5.
  for (int i = 0; i < 2; ++i) EXPECT_LT(std::abs(next[i] - reached[i]), 0.02f) << "no jump for child " << i;
  Frames(30);
  ExpectWeights({reached.x * 0.5f, reached.y * 0.5f, 0.5f}, 0.02f);
  Frames(31);
  ExpectWeights({0.f, 0.f, 1.f});
}

TEST_F(MixingCameraControllerTest, IndexPastTheChildrenSendsEveryWeightToZero) {
  MixingCameraController* c = MakeController(1, 0);
  Frame();
  // No child has index 7, so none gets weight 1.
  c->SetCamera(7, 0.f);
  Frame();
  ExpectWeights({0.f, 0.f, 0.f});
}

TEST_F(MixingCameraControllerTest, BlendAskedWhileDisabledIsDropped) {
  MixingCameraController* c = MakeController(1, 0);
  Frame();
  c->SetEnabled(false);
  c->SetCamera(2, 0.f);
  c->SetEnabled(true);
  Frames(2);
  // Child 1, the start view, keeps its weight: the request is not kept for the time after
  // enabling.
  ExpectWeights({0.f, 1.f, 0.f});
}

}  // namespace
