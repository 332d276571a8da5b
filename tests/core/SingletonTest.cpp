// Single-instance access: search, creation of the named object, replacement after destruction.
#include <gtest/gtest.h>

#include "core/Singleton.h"
#include "platform/Engine.h"
#include "platform/Registry.h"
#include "platform/Scene.h"

namespace {

// Exercises how a singleton type finds, keeps and replaces its one instance in the active scene. A
// stored instance is reused while it lives, then an active component in the scene is adopted, and
// an object is created only when neither exists. Each test makes its own scene active before
// calling Instance() and clears it afterwards, so no Boss is left for the next test.
class Boss : public Singleton<Boss> {
 public:
  int tuned = 0;
};

class SingletonAccess : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { eng::Registry::Get().Component<Boss>("Boss"); }
  void SetUp() override { eng::Scene::SetActive(&scene); }
  void TearDown() override { scene.Clear(); }
  eng::Scene scene;
};

TEST_F(SingletonAccess, CreatesAnObjectNamedAfterTheTypeWhenNoneExists) {
  Boss* a = Boss::Instance();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->gameObject().GetName(), "Boss");
  EXPECT_EQ(Boss::Instance(), a);
  EXPECT_EQ(scene.objectCount(), 1u);
}

TEST_F(SingletonAccess, FindsTheSceneComponentAndReplacesItOnlyAfterDestruction) {
  Boss* placed = scene.CreateObject("Placed")->AddComponent<Boss>();
  placed->tuned = 7;
  EXPECT_EQ(Boss::Instance(), placed);
  Boss* second = scene.CreateObject("Second")->AddComponent<Boss>();
  EXPECT_EQ(Boss::Instance(), placed) << "a stored instance stays in use while it lives";
  // Destroy only marks the object and FlushDestroyed carries it out. Second is then the only Boss
  // left, so it must be adopted, not a new object created.
  scene.Destroy(&placed->gameObject());
  scene.FlushDestroyed();
  EXPECT_EQ(Boss::Instance(), second);
}

TEST_F(SingletonAccess, AnInstanceDestroyedThisFrameIsReplacedBeforeTheFrameEnds) {
  // A level swap destroys the old level's manager and copies the new one in the same frame.
  Boss* old = scene.CreateObject("OldLevel")->AddComponent<Boss>();
  EXPECT_EQ(Boss::Instance(), old);
  scene.Destroy(&old->gameObject());
  // Both components exist at this point, as nothing has been flushed, so the lookup must pass over
  // the marked one by itself.
  Boss* fresh = scene.CreateObject("NewLevel")->AddComponent<Boss>();
  EXPECT_EQ(Boss::Instance(), fresh) << "the manager waiting for destruction is no longer handed out";
  scene.FlushDestroyed();
  EXPECT_EQ(Boss::Instance(), fresh);
}

TEST_F(SingletonAccess, InactiveComponentsAreNotFound) {
  eng::GameObject* off = scene.CreateObject("Off");
  off->AddComponent<Boss>();
  off->SetActive(false);
  Boss* b = Boss::Instance();
  EXPECT_NE(&b->gameObject(), off);
  EXPECT_EQ(b->tuned, 0) << "a created instance carries only its defaults";
}

}  // namespace
