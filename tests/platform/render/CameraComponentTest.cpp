// The main-camera lookup: the first enabled camera on a "MainCamera" object of the scene, in tree order.
#include "platform/render/CameraComponent.h"

#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/ProcessReset.h"
#include "platform/Time.h"

namespace {

// Builds small scenes of tagged cameras and checks which one the main-camera lookup returns as
// tags, enabled states, tree positions and the active scene change. SetUp makes one scene active,
// while the second holds a camera the lookup must pass over. The tests change the same cameras
// step by step, so each expectation depends on the changes before it.
class MainCameraLookup : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::ProcessReset::Run();
    eng::Scene::SetActive(&scene);
  }
  void TearDown() override {
    scene.Clear();
    other.Clear();
    eng::Scene::SetActive(nullptr);
  }
  // The tag defaults to the one the lookup wants, so a test names a tag only to make a camera that
  // must not qualify.
  eng::Camera* MakeCamera(eng::Scene& in, const char* name, eng::Transform* parent = nullptr,
                          const char* tag = "MainCamera") {
    eng::GameObject* o = in.CreateObject(name, parent);
    o->SetTag(tag);
    return o->AddComponent<eng::Camera>();
  }
  eng::Scene scene{"main"};
  eng::Scene other{"other"};
};

TEST_F(MainCameraLookup, OnlyEnabledTaggedCamerasOfTheActiveSceneQualify) {
  EXPECT_EQ(eng::Camera::Main(), nullptr);
  MakeCamera(scene, "Untagged", nullptr, "Untagged");
  MakeCamera(other, "Elsewhere");
  eng::Camera* disabled = MakeCamera(scene, "Disabled");
  disabled->SetEnabled(false);
  eng::Camera* hidden = MakeCamera(scene, "Hidden");
  hidden->gameObject().SetActive(false);
  // Four cameras exist by now and each fails one condition: wrong tag, wrong scene, disabled
  // component, inactive object.
  EXPECT_EQ(eng::Camera::Main(), nullptr);
  // MainIn searches the scene it is given, so the camera of the inactive scene is found here.
  EXPECT_EQ(eng::Camera::MainIn(other)->gameObject().GetName(), "Elsewhere");

  hidden->gameObject().SetActive(true);
  EXPECT_EQ(eng::Camera::Main(), hidden);
  hidden->gameObject().SetTag("Untagged");
  EXPECT_EQ(eng::Camera::Main(), nullptr) << "the tag is read at each lookup";
  disabled->SetEnabled(true);
  EXPECT_EQ(eng::Camera::Main(), disabled);
  scene.Destroy(&disabled->gameObject());
  EXPECT_EQ(eng::Camera::Main(), nullptr) << "a camera marked for destruction no longer counts";
  eng::Engine::Step(scene, 1.f / 60.f, false);
  EXPECT_EQ(eng::Camera::Main(), nullptr);
  eng::Scene::SetActive(nullptr);
  EXPECT_EQ(eng::Camera::Main(), nullptr);
}

// Tree order visits a parent before its children and a root's whole subtree before the next root:
// Rig, Inner, Late. Creation order would give Late first.
TEST_F(MainCameraLookup, SeveralCandidatesGiveTheFirstInTreeOrder) {
  eng::GameObject* rig = scene.CreateObject("Rig");
  eng::Camera* late = MakeCamera(scene, "Late");             // a later root
  eng::Camera* inner = MakeCamera(scene, "Inner", &rig->transform());  // enabled after it, earlier in the tree
  EXPECT_EQ(eng::Camera::Main(), inner);
  inner->SetEnabled(false);
  EXPECT_EQ(eng::Camera::Main(), late);
  inner->SetEnabled(true);
  EXPECT_EQ(eng::Camera::Main(), inner) << "re-enabling does not change the tree order";
  // Moving Rig below Late changes the order to Late, Rig, Inner.
  rig->transform().SetParent(&late->transform());
  EXPECT_EQ(eng::Camera::Main(), late) << "now an ancestor of the other";
}

}  // namespace
