// Virtual cameras: the brain's choice by priority, the mixer's weighted blend, and noise.
#include "platform/animation/CameraBrain.h"
#include "platform/animation/CameraMixer.h"
#include "platform/animation/CameraNoise.h"

#include <glm/gtc/quaternion.hpp>

#include "AnimTestScene.h"
#include "platform/render/CameraComponent.h"

namespace eng {
namespace {

// SetUp creates the one real camera, and each test then loads virtual cameras that compete to
// drive it. After a step the tests read position, rotation and lens values from that real camera,
// so they see the outcome of choice, blending and noise together.
class VirtualCameraTest : public animtest::AnimScene {
 protected:
  void SetUp() override {
    AnimScene::SetUp();
    GameObject* o = scene.CreateObject("Main");
    o->SetTag("MainCamera");
    main = o->AddComponent<Camera>();
  }
  glm::vec3 MainPosition() const { return main->transform().position(); }
  Camera* main = nullptr;
};

// Two children of a mixer: A at the origin looking down +Z, B at (4, 0, 8) turned 90 degrees.
constexpr const char* kMixer = R"([{"name": "Mixer", "components": [{"type": "CameraMixer"}], "children": [
    {"name": "A", "components": [{"type": "VirtualCamera", "fieldOfView": 40, "orthographicSize": 2, "priority": 99}]},
    {"name": "B", "position": [4, 0, 8], "rotation": [0, 90, 0],
     "components": [{"type": "VirtualCamera", "fieldOfView": 80, "orthographicSize": 6}]}]}])";

TEST_F(VirtualCameraTest, MixerBlendsChildrenByNormalisedWeight) {
  Load(kMixer);
  auto* mixer = Find("Mixer").GetComponent<CameraMixer>();
  ASSERT_EQ(mixer->ChildCount(), 2);
  struct Case {
    float a, b;
    float towardB;  // fraction of the way from A to B
  };
  // Weights are normalised, so 2 and 2 meet halfway, and a negative weight counts as zero, which
  // leaves B alone.
  for (const Case& c : {Case{0.25f, 0.75f, 0.75f}, Case{1.f, 0.f, 0.f}, Case{0.f, 1.f, 1.f}, Case{2.f, 2.f, 0.5f},
                        Case{-1.f, 0.5f, 1.f}}) {
    mixer->SetWeight(0, c.a);
    mixer->SetWeight(1, c.b);
    Step();
    const std::string label = std::to_string(c.a) + " / " + std::to_string(c.b);
    // A sits at the origin, so the blend is simply B's position times the fraction; 0.75 gives (3,
    // 0, 6).
    EXPECT_NEAR(glm::distance(MainPosition(), glm::vec3(4.f, 0.f, 8.f) * c.towardB), 0.f, 1e-4f) << label;
    EXPECT_NEAR(main->fieldOfView, 40.f + 40.f * c.towardB, 1e-3f) << label;
    EXPECT_NEAR(main->orthographicSize, 2.f + 4.f * c.towardB, 1e-4f) << label;
    EXPECT_NEAR(main->transform().eulerAngles().y, 90.f * c.towardB, 0.01f) << label;
  }
  // Child A has priority 99 and would win if mixer children took part in the choice.
  EXPECT_EQ(CameraBrain::Instance().ActiveCamera(), mixer) << "a mixer's children never drive the camera themselves";
}

TEST_F(VirtualCameraTest, MixerWithoutWeightUsesItsOwnPose) {
  Load(kMixer);
  auto* mixer = Find("Mixer").GetComponent<CameraMixer>();
  Find("Mixer").transform().SetPosition({0.f, 10.f, 0.f});
  mixer->m_Weight0 = 0.f;
  mixer->m_Weight1 = 1.f;
  // An inactive child does not count, so only A's weight of 0 is left and there is nothing to
  // blend.
  Find("Mixer/B").SetActive(false);
  Step();
  EXPECT_EQ(MainPosition(), glm::vec3(0.f, 10.f, 0.f));
  // The weight of an inactive child is ignored, not reset. An index with no child behind it reads
  // as 0.
  EXPECT_EQ(mixer->GetWeight(1), 1.f);
  EXPECT_EQ(mixer->GetWeight(8), 0.f);
}

TEST_F(VirtualCameraTest, HighestPriorityDrives) {
  Load(R"([{"name": "Low", "position": [1, 0, 0], "components": [{"type": "VirtualCamera", "priority": 5}]},
           {"name": "High", "position": [2, 0, 0], "components": [{"type": "VirtualCamera", "priority": 20}]}])");
  Step();
  EXPECT_EQ(MainPosition().x, 2.f);
  Find("High").SetActive(false);
  Step();
  EXPECT_EQ(MainPosition().x, 1.f);
  // Switching High back on makes it the latest to be enabled, which is what settles the tie at
  // priority 5.
  Find("High").SetActive(true);
  Find("High").GetComponent<VirtualCamera>()->priority = 5;
  Step();
  EXPECT_EQ(MainPosition().x, 2.f) << "on a tie the most recently enabled camera wins";
}

TEST_F(VirtualCameraTest, NoiseOffsetsScaleWithTheAmplitudeGain) {
  Load(R"([{"name": "Cam", "position": [0, 5, -5], "components": [{"type": "VirtualCamera"},
      {"type": "CameraNoise", "m_AmplitudeGain": 0, "positionAmplitude": [0.5, 0.5, 0.5],
       "rotationAmplitude": [2, 2, 2], "frequency": 2}]}])");
  auto* noise = Find("Cam").GetComponent<CameraNoise>();
  for (int i = 0; i < 30; ++i) {
    Step();
    // Exact equality: at gain 0 not even a tiny offset may reach the camera.
    ASSERT_EQ(MainPosition(), glm::vec3(0.f, 5.f, -5.f)) << "gain 0 leaves the camera still, frame " << i;
    ASSERT_EQ(main->transform().rotation(), glm::quat(1.f, 0.f, 0.f, 0.f));
  }
  noise->m_AmplitudeGain = 1.f;
  // One step before sampling keeps the change of gain itself out of the largest step measured.
  Step();
  float moved = 0.f, biggestStep = 0.f;
  glm::vec3 last = MainPosition();
  for (int i = 0; i < 120; ++i) {
    Step();
    const glm::vec3 p = MainPosition();
    // Each axis may be off by up to 0.5, so the furthest corner lies 0.5 times the root of 3 away,
    // about 0.866.
    EXPECT_LE(glm::length(p - glm::vec3(0.f, 5.f, -5.f)), 0.5f * std::sqrt(3.f) + 1e-4f);
    moved = std::max(moved, glm::length(p - glm::vec3(0.f, 5.f, -5.f)));
    // Compares neighbouring frames, so noise that jumped about within the allowed range would
    // still fail.
    biggestStep = std::max(biggestStep, glm::length(p - last));
    last = p;
  }
  EXPECT_GT(moved, 0.1f) << "gain 1 shakes";
  EXPECT_LT(biggestStep, 0.1f) << "smoothly, without jumps";
  EXPECT_EQ(Find("Cam").GetComponent<VirtualCamera>()->Noise(), noise);
}

}  // namespace
}  // namespace eng
