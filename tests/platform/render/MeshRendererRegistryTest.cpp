// The list of enabled mesh renderers, and what a headless render system visits from it.
#include "platform/render/MeshRenderer.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "platform/Scene.h"
#include "platform/render/RenderSystem.h"

namespace eng {
namespace {

bool Listed(const MeshRenderer* r) {
  const auto& list = MeshRenderer::Enabled();
  return std::find(list.begin(), list.end(), r) != list.end();
}

class MeshRendererRegistry : public ::testing::Test {
 protected:
  void SetUp() override { Scene::SetActive(&scene); }
  void TearDown() override {
    scene.Clear();
    Scene::SetActive(nullptr);
  }
  MeshRenderer* Add(const char* name, Transform* parent = nullptr) {
    return scene.CreateObject(name, parent)->AddComponent<MeshRenderer>();
  }
  Scene scene{"registry"};
};

TEST_F(MeshRendererRegistry, ListsExactlyTheEnabledRenderersOfActiveObjects) {
  MeshRenderer* a = Add("A");
  MeshRenderer* parent = Add("Parent");
  MeshRenderer* child = Add("Child", &parent->transform());
  MeshRenderer* off = Add("Off");
  off->SetEnabled(false);
  EXPECT_TRUE(Listed(a));
  EXPECT_TRUE(Listed(child));
  EXPECT_FALSE(Listed(off));

  parent->gameObject().SetActive(false);  // takes the child with it
  EXPECT_FALSE(Listed(parent));
  EXPECT_FALSE(Listed(child));
  EXPECT_TRUE(Listed(a));
  parent->gameObject().SetActive(true);
  off->SetEnabled(true);
  EXPECT_TRUE(Listed(child));
  EXPECT_TRUE(Listed(off));

  // Removal swaps entries around; every remaining renderer is still found.
  scene.Destroy(&a->gameObject());
  scene.FlushDestroyed();
  EXPECT_EQ(MeshRenderer::Enabled().size(), 3u);
  EXPECT_TRUE(Listed(parent));
  EXPECT_TRUE(Listed(child));
  EXPECT_TRUE(Listed(off));
  scene.Clear();
  EXPECT_TRUE(MeshRenderer::Enabled().empty());
}

TEST_F(MeshRendererRegistry, AFrameVisitsOnlyTheActiveRenderersOfItsScene) {
  RenderSystem system;
  RenderSystemDef def;
  def.headless = true;
  ASSERT_TRUE(system.Init(def));
  Scene other("other");
  other.CreateObject("Elsewhere")->AddComponent<MeshRenderer>();

  for (int i = 0; i < 4; ++i) Add("Shown");
  Add("Hidden")->gameObject().SetActive(false);
  Add("Disabled")->SetEnabled(false);
  system.RenderScene(scene);
  EXPECT_EQ(system.stats().meshRenderers, 4);
  EXPECT_EQ(system.renderer().LastFrameStats().drawItems, 4);
  // Nothing in the scene says how to look at it or light it: the defaults stand in.
  EXPECT_TRUE(system.stats().defaultCamera);
  EXPECT_TRUE(system.stats().defaultLight);
}

}  // namespace
}  // namespace eng
