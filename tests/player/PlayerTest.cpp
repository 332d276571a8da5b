// The avatar: the plate stack (capacity, top-ups, dish changes, layout, removal) and the walk blend.
#include "player/Player.h"

#include "../restaurant/RestaurantTestSupport.h"
#include "platform/animation/SecondaryMotion.h"
#include "platform/physics/Rigidbody.h"
#include "player/JoystickController.h"

namespace {

// Checks the plate stack of a Player against the FoodPool that supplies it, and the walk blend
// against the body that moves it. SetFood takes plates out of the pool's inactive lists into
// foodInHandList, and GrabFood takes them off the end again, so the tests compare hand count, pool
// lists and the carrying layer of the animator. SetUp makes a pool with ten plates of a dish, and
// tests needing another pool clear the scene first. The last two tests build their avatar by hand,
// because its fields must be set before creation.
class PlayerTest : public RestaurantTest {
 protected:
  void SetUp() override {
    RestaurantTest::SetUp();
    pool = MakePool(10);
  }
  // Wires a fresh animator and wobble to the new avatar and keeps them in the fixture. A second
  // call redirects those pointers to the newest avatar, so checks on them concern that one.
  Player* MakeAvatar(float capacity) {
    Player* p = MakePlayer(capacity);
    animator = AddBodyAnimator(p->gameObject());
    p->animator = animator;
    wobble = p->gameObject().AddComponent<eng::SecondaryMotion>();
    p->wobbleSys = wobble;
    return p;
  }
  FoodPool* pool = nullptr;
  eng::Animator* animator = nullptr;
  eng::SecondaryMotion* wobble = nullptr;
};

TEST_F(PlayerTest, PickupFillsTheStackUpToCapacity) {
  struct Row {
    const char* what;
    float capacity;
    int sameInHand;   // burger plates carried before the burger pickup
    int otherInHand;  // broccoli plates carried before the burger pickup
    int expected;
  };
  // The last row shows that a capacity of 3.5 allows a fourth plate: the fraction is not cut off.
  const Row rows[] = {
      {"empty hands", 3.f, 0, 0, 3},  {"one of the same dish", 3.f, 1, 0, 3},
      {"full already", 3.f, 3, 0, 3}, {"two of the other dish", 3.f, 0, 2, 3},
      {"fractional capacity", 3.5f, 0, 0, 4},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Clearing removes the previous row's avatar and pool, so the pool has to be made again before
    // the next avatar can pick up plates; the counts below rely on a full pool of ten.
    scene.Clear();
    pool = MakePool(10);
    Player* p = MakeAvatar(row.capacity);
    if (row.sameInHand > 0) {
      // SetFood fills up to the capacity, so lowering the capacity for one call is how a chosen
      // number of plates gets into the hands. With one in hand, capacity 1 gives one plate, then 3
      // is restored and the next pickup adds two.
      capacityTrack->currentValue = static_cast<float>(row.sameInHand);
      p->SetFood(burger);
      capacityTrack->currentValue = row.capacity;
    }
    if (row.otherInHand > 0) {
      capacityTrack->currentValue = static_cast<float>(row.otherInHand);
      p->SetFood(broccoli);
      capacityTrack->currentValue = row.capacity;
    }
    // A copy of the list, taken before the pickup changes it, so that the plates can be compared
    // one by one afterwards.
    const std::vector<eng::Ref<eng::GameObject>> before = p->foodInHandList;
    p->SetFood(burger);
    EXPECT_EQ(p->currentFoodInHandCount, row.expected);
    ASSERT_EQ(p->foodInHandList.size(), static_cast<size_t>(row.expected));
    EXPECT_EQ(p->GetFoodInHand(), burger);
    EXPECT_TRUE(p->hasFoodHanded);
    EXPECT_EQ(animator->GetLayerWeight(1), 1.f) << "the carrying pose is on";
    EXPECT_FALSE(wobble->enabled());
    // Three plates in hand leave 10 - 3 = 7 in the pool, also when some were carried before, so a
    // top-up takes just the difference.
    EXPECT_EQ(pool->inactive_Burger.size(), 10u - static_cast<size_t>(row.expected));
    EXPECT_EQ(pool->inactive_Broccoli.size(), 10u) << "plates of another dish go back at once";
    // The comparison covers the plates held before a top-up and is skipped after a dish change,
    // where the old plates have gone back to the pool.
    for (size_t i = 0; i < before.size() && row.sameInHand > 0; ++i)
      EXPECT_EQ(p->foodInHandList[i], before[i]) << "a top-up keeps the plates carried";
  }
}

TEST_F(PlayerTest, TheStackIsAChainAboveTheHandPoint) {
  Player* p = MakeAvatar(3.f);
  p->SetFood(burger);
  // 20 frames are about 0.33 s. The wait matters because the plates are nested: a parent still
  // scaling up would shrink the offsets of the plates above it.
  Step(20);  // the 0.25 s scale-in tweens are done
  const glm::vec3 hand = p->plateHandPoint->position();
  for (size_t i = 0; i < 3; ++i) {
    eng::Transform& t = p->foodInHandList[i]->transform();
    EXPECT_EQ(t.parent(), i == 0 ? p->plateHandPoint.Get() : &p->foodInHandList[i - 1]->transform());
    EXPECT_EQ(t.localScale(), glm::vec3(1.f));
    // Plates rise 0.2 apart, so the third sits 0.4 above the hand point.
    const glm::vec3 expected = hand + glm::vec3(0.f, 0.2f * static_cast<float>(i), 0.f);
    EXPECT_NEAR(glm::distance(t.position(), expected), 0.f, 1e-5f) << "plate " << i;
  }
}

TEST_F(PlayerTest, PlatesScaleInOverAQuarterSecond) {
  Player* p = MakeAvatar(1.f);
  p->SetFood(burger);
  eng::Transform& t = p->foodInHandList[0]->transform();
  EXPECT_EQ(t.localScale(), glm::vec3(0.f));
  // 6 frames are 0.1 s, in the middle of the tween; the 10 after that make about 0.27 s, just past
  // its end.
  Step(6, 1.f / 60.f);
  EXPECT_GT(t.localScale().x, 0.f);
  EXPECT_LT(t.localScale().x, 1.f);
  Step(10, 1.f / 60.f);
  EXPECT_EQ(t.localScale(), glm::vec3(1.f));
}

TEST_F(PlayerTest, IsFoodInCountsThePlatesCarried) {
  Player* p = MakeAvatar(3.f);
  p->SetFood(burger);
  const bool expected[] = {true, true, false};  // after 0, 1 and 2 removals: 3, 2, 1 plates
  for (bool e : expected) {
    // The argument is a minimum, so exactly two plates still pass and one does not.
    EXPECT_EQ(p->isFoodIn(2), e) << p->currentFoodInHandCount << " plates";
    p->GrabFood();
  }
}

TEST_F(PlayerTest, GrabFoodTakesFromTheTopAndTheLastOneEmptiesTheHands) {
  Player* p = MakeAvatar(2.f);
  p->SetFood(broccoli);
  eng::GameObject* top = p->foodInHandList.back().Get();
  EXPECT_EQ(p->GrabFood(), top);
  EXPECT_EQ(p->currentFoodInHandCount, 1);
  EXPECT_EQ(p->GetFoodInHand(), broccoli);
  EXPECT_EQ(animator->GetLayerWeight(1), 1.f);
  p->GrabFood();
  EXPECT_EQ(p->currentFoodInHandCount, 0);
  EXPECT_EQ(p->GetFoodInHand(), nullptr);
  EXPECT_EQ(animator->GetLayerWeight(1), 0.f);
  EXPECT_TRUE(p->hasFoodHanded) << "never cleared";
  EXPECT_EQ(p->GrabFood(), nullptr) << "empty hands give nothing";
}

TEST_F(PlayerTest, AnExhaustedPoolGivesWhatItHas) {
  scene.Clear();
  // Two plates against a capacity of 5: the pickup must stop when the pool runs dry and count the
  // plates really received.
  pool = MakePool(2);
  Player* p = MakeAvatar(5.f);
  p->SetFood(burger);
  EXPECT_EQ(p->currentFoodInHandCount, 2);
  EXPECT_TRUE(pool->inactive_Burger.empty());
}

TEST_F(PlayerTest, TheWalkBlendFollowsTheBodySpeedOnlyWhileTheControllerIsActive) {
  eng::GameObject* o = scene.CreateObjectForBuild("Avatar", nullptr);
  auto* body = o->AddComponent<eng::Rigidbody>();
  auto* controller = o->AddComponent<JoystickController>();
  animator = AddBodyAnimator(*o);
  auto* p = o->AddComponent<Player>();
  p->animator = animator;
  p->joystickController = controller;
  // The components and references are set before this call, since creation is when the avatar
  // takes its body.
  scene.FinishBuild(*o);
  EXPECT_EQ(p->rb.Get(), body) << "taken on creation";

  controller->active = false;
  body->SetVelocity(glm::vec3(3.f, 0.f, 0.f));
  Step(30);
  // Proves the body is still moving, so the zero blend below comes from the inactive controller
  // and not from a stopped body.
  EXPECT_GT(glm::length(body->velocity()), 2.9f) << "the body slides on";
  EXPECT_EQ(p->targetAnimVelocityMag, 0.f);
  EXPECT_EQ(animator->GetFloat("Velocity"), 0.f);

  controller->active = true;
  Step(1);
  // A speed of 3 maps to a full blend of 1.
  EXPECT_NEAR(p->targetAnimVelocityMag, 1.f, 0.02f);
  // One frame is a sixth of the tenth of a second, so the blend covers roughly a sixth of the way
  // to 1; the bounds leave room on both sides.
  EXPECT_GT(animator->GetFloat("Velocity"), 0.1f);
  EXPECT_LT(animator->GetFloat("Velocity"), 0.25f) << "smoothed at a tenth of a second";
  Step(90);
  EXPECT_NEAR(animator->GetFloat("Velocity"), 1.f, 0.02f);
}

TEST_F(PlayerTest, TheAvatarPublishesItselfInItsSharedReference) {
  auto* ref = eng::AssetLibrary::Create<PlayerRef>("PlayerRef");
  eng::GameObject* o = scene.CreateObjectForBuild("Avatar", nullptr);
  auto* p = o->AddComponent<Player>();
  // No frame is stepped here, so the reference must be set before FinishBuild for the avatar to be
  // found in it.
  p->playerRef = ref;
  scene.FinishBuild(*o);
  EXPECT_EQ(ref->player.Get(), p);
}

}  // namespace
