// The layer matrix: one table that the physics system's answers and the world's contacts agree on,
// for every pair of layers, across scene unloads, until the process reset.
#include "platform/physics/LayerMatrix.h"

#include <functional>
#include <set>
#include <utility>

#include "PhysicsSceneFixture.h"
#include "platform/physics/Physics.h"

namespace eng::phystest {
namespace {

using Pair = std::pair<int, int>;

class LayerMatrixTest : public PhysicsSceneTest {
 protected:
  // The pairs (trigger layer, other layer) that meet in the system's world: a trigger on every
  // layer and a kinematic collider on every layer, all in one place, one step.
  std::set<Pair> MeetingInWorld() {
    PhysicsWorld& world = PhysicsSystem::Get().world();
    for (int layer = 0; layer < LayerMatrix::kLayers; ++layer) {
      BodyDef fixed;
      fixed.type = BodyType::Static;
      ColliderDef trigger;
      trigger.trigger = true;
      trigger.layer = layer;
      trigger.maxY = 1.0f;
      trigger.userData = Tag(layer, true);
      world.AddCollider(world.CreateBody(fixed), trigger);
      BodyDef moving;
      moving.type = BodyType::Kinematic;
      ColliderDef solid;
      solid.layer = layer;
      solid.maxY = 1.0f;
      solid.userData = Tag(layer, false);
      world.AddCollider(world.CreateBody(moving), solid);
    }
    world.Step(Time::kFixedStep);
    std::set<Pair> meeting;
    for (const TriggerEvent& e : world.TriggerEvents())
      if (e.phase == TriggerPhase::Enter) meeting.insert({LayerOf(e.triggerUserData), LayerOf(e.otherUserData)});
    return meeting;
  }
  static void* Tag(int layer, bool trigger) {
    return reinterpret_cast<void*>(static_cast<uintptr_t>(layer * 2 + (trigger ? 1 : 0) + 2));
  }
  static int LayerOf(void* tag) { return static_cast<int>((reinterpret_cast<uintptr_t>(tag) - 2) / 2); }
};

TEST_F(LayerMatrixTest, TheSystemAndTheWorldsContactsAgreeOnEveryPair) {
  struct Case {
    const char* name;
    std::function<void()> change;
    std::set<Pair> apart;  // the pairs (a <= b) that do not meet; every other pair meets
    bool unloadScene;
  } cases[] = {
      {"all meet by default", [] {}, {}, false},
      {"one pair apart", [] { Physics::SetLayerCollision(3, 0, false); }, {{0, 3}}, false},
      {"a layer apart from itself and the last", [] {
         Physics::SetLayerCollision(8, 8, false);
         Physics::SetLayerCollision(31, 8, false);
       }, {{8, 8}, {8, 31}}, false},
      {"apart, then meeting again", [] {
         Physics::SetLayerCollision(5, 6, false);
         Physics::SetLayerCollision(6, 5, true);
       }, {}, false},
      {"kept when the scene unloads", [] {
         Physics::SetLayerCollision(2, 9, false);
         Physics::SetLayerCollision(0, 31, false);
       }, {{2, 9}, {0, 31}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    PhysicsSystem::Ensure();  // in the frame loop, so that it hears the unload
    c.change();
    if (c.unloadScene) Engine::UnloadScene(scene);
    const std::set<Pair> meeting = MeetingInWorld();
    for (int a = 0; a < LayerMatrix::kLayers; ++a) {
      for (int b = 0; b < LayerMatrix::kLayers; ++b) {
        const bool expected = !c.apart.count({std::min(a, b), std::max(a, b)});
        EXPECT_EQ(Physics::GetLayerCollision(a, b), expected) << a << " and " << b;
        EXPECT_EQ(PhysicsSystem::Get().world().GetLayerCollision(a, b), expected) << a << " and " << b;
        EXPECT_EQ(meeting.count({a, b}) == 1, expected) << "trigger on " << a << ", collider on " << b;
      }
    }
  }
}

TEST_F(LayerMatrixTest, TheProcessResetMakesEveryPairMeetAgain) {
  Physics::SetLayerCollision(4, 7, false);
  ProcessReset::Run();
  EXPECT_TRUE(Physics::GetLayerCollision(4, 7));
  EXPECT_EQ(PhysicsSystem::Get().world().layers(), LayerMatrix{});
}

TEST(LayerMatrix, IsSymmetricAndStartsWithEveryPairMeeting) {
  LayerMatrix m;
  for (int a = 0; a < LayerMatrix::kLayers; ++a) EXPECT_EQ(m.MaskOf(a), LayerMatrix::kAll);
  m.Set(1, 30, false);
  EXPECT_FALSE(m.Meet(1, 30));
  EXPECT_FALSE(m.Meet(30, 1));
  EXPECT_EQ(m.MaskOf(1), LayerMatrix::kAll & ~(1u << 30));
  EXPECT_EQ(m.MaskOf(30), LayerMatrix::kAll & ~(1u << 1));
  m.Set(30, 1, true);
  EXPECT_EQ(m, LayerMatrix{});
}

}  // namespace
}  // namespace eng::phystest
