// Tests of Physics::Raycast over scene colliders: volumes, planes, masks, distances, triggers.
#include "platform/physics/Physics.h"

#include <string>

#include "PhysicsSceneFixture.h"
#include "platform/physics/PlaneCollider.h"

namespace eng::phystest {
namespace {

// Casts rays through Physics::Raycast into a small scene and checks which collider is hit, where
// and how far away. SetUp adds a plane floor, a crate and a trigger zone to the base fixture's
// scene on separate layers, so a mask can single one out. The tests then change a query setting, a
// pose, a scale or an active flag and cast again. Switching an object off shows in the next cast,
// while a new pose or scale shows after a physics step, hence the Steps calls.
constexpr int kFloorLayer = 8;
constexpr int kWallLayer = 3;
constexpr int kTriggerLayer = 4;

class PhysicsRaycastTest : public PhysicsSceneTest {
 protected:
  void SetUp() override {
    PhysicsSceneTest::SetUp();
    GameObject* floor = Object("Floor", {0.0f, 0.0f, 0.0f});
    floor->SetLayer(kFloorLayer);
    floor->AddComponent<PlaneCollider>();
    // A crate from z = 4.5 to 5.5, 0 to 1 high.
    BoxCollider* crate = Wall("Crate", {0.0f, 0.5f, 5.0f}, {1.0f, 1.0f, 1.0f});
    crate->gameObject().SetLayer(kWallLayer);
    // A trigger volume from z = 1.5 to 2.5.
    BoxCollider* zone = Wall("Zone", {0.0f, 0.5f, 2.0f}, {1.0f, 1.0f, 1.0f});
    zone->isTrigger = true;
    zone->gameObject().SetLayer(kTriggerLayer);
  }
};

struct RayCase {
  const char* name;
  glm::vec3 origin;
  glm::vec3 direction;
  float maxDistance;
  uint32_t mask;
  const char* expected;  // name of the object hit, or null for a miss
  float distance;
};

TEST_F(PhysicsRaycastTest, RaysHitTheNearestColliderOnTheMaskedLayers) {
  const uint32_t floorBit = Physics::LayerBit(kFloorLayer);
  const uint32_t wallBit = Physics::LayerBit(kWallLayer);
  // Directions need not be unit length. The floor lies 5 below the row with {0, -2, 0} and length
  // 4.9; counted in multiples of that direction it would be reached at 2.5 and hit, so the miss
  // shows that lengths are world units. The slanted row drops 2 while going 3 forward and lands on
  // the crate's top at z = 5 after sqrt(13) = 3.6055513.
  const RayCase cases[] = {
      {"down onto the floor", {3, 5, 3}, {0, -1, 0}, 100, Physics::kAllLayers, "Floor", 5},
      {"down, floor masked out", {3, 5, 3}, {0, -1, 0}, 100, wallBit, nullptr, 0},
      {"floor beyond the maximum length", {3, 5, 3}, {0, -2, 0}, 4.9f, floorBit, nullptr, 0},
      {"along the floor: the trigger first", {0, 0.5f, 0}, {0, 0, 1}, 100, Physics::kAllLayers, "Zone", 1.5f},
      {"along the floor: walls only", {0, 0.5f, 0}, {0, 0, 1}, 100, wallBit, "Crate", 4.5f},
      {"over the crate", {0, 1.5f, 0}, {0, 0, 1}, 100, Physics::kAllLayers, nullptr, 0},
      {"slanted onto the crate's top", {0, 3, 2}, {0, -2, 3}, 100, wallBit, "Crate", 3.6055513f},
      {"from below the floor, up", {1, -2, 1}, {0, 1, 0}, 100, floorBit, "Floor", 2},
  };
  for (const RayCase& rc : cases) {
    SCOPED_TRACE(rc.name);
    PhysicsHit hit;
    const bool hitSomething = Physics::Raycast(rc.origin, rc.direction, hit, rc.maxDistance, rc.mask);
    ASSERT_EQ(hitSomething, rc.expected != nullptr);
    if (!rc.expected) continue;
    ASSERT_NE(hit.collider, nullptr);
    EXPECT_EQ(hit.collider->gameObject().GetName(), rc.expected);
    EXPECT_EQ(hit.transform, &hit.collider->transform());
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_NEAR(hit.distance, rc.distance, 1e-4);
    EXPECT_NEAR(glm::distance(hit.point, rc.origin + glm::normalize(rc.direction) * rc.distance), 0.0f, 1e-4);
  }
}

TEST_F(PhysicsRaycastTest, TriggersCanBeLeftOutOfQueries) {
  Physics::SetQueriesHitTriggers(false);
  PhysicsHit hit;
  // The zone at 1.5 is nearer than the crate at 4.5, so a hit on the crate shows that the zone was
  // passed over.
  ASSERT_TRUE(Physics::Raycast({0, 0.5f, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->gameObject().GetName(), "Crate");
}

TEST_F(PhysicsRaycastTest, CollidersAreSeenFromTheFrameTheyAreEnabledUntilDisabled) {
  Rigidbody* body = Capsule("Body", {0.0f, 0.0f, -3.0f});
  PhysicsHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0.5f, -6}, {0, 0, 1}, hit, 10.0f));
  EXPECT_EQ(hit.rigidbody, body);
  EXPECT_NEAR(hit.distance, 2.5f, 1e-4);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4);
  body->gameObject().SetActive(false);
  // No frame runs after SetActive, so the body must leave the queries at once; the ray then goes
  // on to the zone, 7.5 away and within the 10 allowed.
  ASSERT_TRUE(Physics::Raycast({0, 0.5f, -6}, {0, 0, 1}, hit, 10.0f));
  EXPECT_EQ(hit.collider->gameObject().GetName(), "Zone");
}

TEST_F(PhysicsRaycastTest, MovedCollidersAreHitWhereTheLastStepLeftThem) {
  Steps(1);
  GameObject* crate = scene.Find("Crate");
  crate->transform().SetPosition({0.0f, 0.5f, 8.0f});
  PhysicsHit hit;
  // Starts at z = 3, past the zone's end at 2.5, so the crate is reached without a mask.
  ASSERT_TRUE(Physics::Raycast({0, 0.5f, 3}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.point.z, 4.5f, 1e-4);
  Steps(1);
  ASSERT_TRUE(Physics::Raycast({0, 0.5f, 3}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.point.z, 7.5f, 1e-4);
}

TEST_F(PhysicsRaycastTest, ColliderScaledFromZeroGrowsWithItsObject) {
  GameObject* crate = scene.Find("Crate");
  crate->transform().SetLocalScale(glm::vec3(0.0f));
  Steps(1);
  EXPECT_FALSE(Physics::Raycast({0, 0.25f, 0}, {0, 0, 1}, 100.0f, Physics::LayerBit(kWallLayer)));
  crate->transform().SetLocalScale(glm::vec3(2.0f));
  Steps(1);
  PhysicsHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0.25f, 0}, {0, 0, 1}, hit, 100.0f, Physics::LayerBit(kWallLayer)));
  // Scale 2 stretches the unit box about its centre z = 5 to span 4 to 6, so the ray from z = 0
  // meets it at 4.
  EXPECT_NEAR(hit.distance, 4.0f, 1e-4);
}

}  // namespace
}  // namespace eng::phystest
