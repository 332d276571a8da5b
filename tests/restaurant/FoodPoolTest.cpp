// The plate pool: creation per dish, lending oldest first, return to the back, exhaustion.
#include "restaurant/FoodPool.h"

#include "RestaurantTestSupport.h"

namespace {

using FoodPoolTest = RestaurantTest;

// Builds small plate pools and checks which plates come out, in which order, and where they go
// afterwards. GetFoodInPool takes a plate off the front of its kind's list and activates it;
// BackFoodInPool deactivates it, parents it to the pool and appends it to the list of the kind it
// is given. List sizes and plate addresses show whether the right list was touched.
TEST_F(FoodPoolTest, CreationMakesInactiveChildrenPerDish) {
  FoodPool* pool = MakePool(4);
  ASSERT_EQ(pool->inactive_Burger.size(), 4u);
  ASSERT_EQ(pool->inactive_Broccoli.size(), 4u);
  for (const auto* list : {&pool->inactive_Burger, &pool->inactive_Broccoli})
    for (const eng::Ref<eng::GameObject>& plate : *list) {
      EXPECT_FALSE(plate->activeSelf());
      EXPECT_EQ(plate->transform().parent(), &pool->transform());
      EXPECT_NE(plate->GetComponent<Plate>(), nullptr);
    }
  // A pool built without the helper shows the default size, which MakePool replaces with its
  // argument.
  EXPECT_EQ(FoodPool().poolcountPerFood, 300);
}

TEST_F(FoodPoolTest, LendsTheOldestActiveAtScaleOne) {
  FoodPool* pool = MakePool(3);
  eng::GameObject* first = pool->inactive_Burger.front().Get();
  // The scale is zeroed first because a plate already at one would pass even if lending never
  // reset it.
  first->transform().SetLocalScale(glm::vec3(0.f));
  eng::GameObject* lent = pool->GetFoodInPool(foodType::BURGER);
  EXPECT_EQ(lent, first);
  EXPECT_TRUE(lent->activeSelf());
  EXPECT_EQ(lent->transform().localScale(), glm::vec3(1.f));
  EXPECT_EQ(pool->inactive_Burger.size(), 2u);
  EXPECT_EQ(pool->inactive_Broccoli.size(), 3u);
}

TEST_F(FoodPoolTest, AReturnedPlateIsTheLastOneLentOfItsKind) {
  FoodPool* pool = MakePool(3);
  eng::GameObject* a = pool->GetFoodInPool(foodType::BROCCOLI);
  eng::GameObject* parent = scene.CreateObject("Hand");
  a->transform().SetParent(&parent->transform(), true);
  a->transform().SetPosition(glm::vec3(4.f, 1.f, 2.f));
  pool->BackFoodInPool(a, foodType::BROCCOLI);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_EQ(a->transform().parent(), &pool->transform());
  EXPECT_EQ(a->transform().position(), glm::vec3(4.f, 1.f, 2.f)) << "the world position is kept";
  std::vector<eng::GameObject*> order;
  while (eng::GameObject* p = pool->GetFoodInPool(foodType::BROCCOLI)) order.push_back(p);
  ASSERT_EQ(order.size(), 3u);
  EXPECT_EQ(order.back(), a);
}

TEST_F(FoodPoolTest, PizzaAndFishPlatesArePooledAndLentByTheirOwnKind) {
  // Pizza and fish borrow the burger and broccoli plates, so the list a plate lands in has to
  // follow from the dish's kind.
  FoodPlateData* pizza = MakeDish("Pizza", foodType::PIZZA, "BurgerPlate", 0.1f);
  FoodPlateData* fish = MakeDish("Fish", foodType::FISH, "BroccoliPlate", 0.1f);
  eng::GameObject* o = scene.CreateObjectForBuild("FoodPool", nullptr);
  auto* pool = o->AddComponent<FoodPool>();
  // Size and dish list must be set before FinishBuild, because the lists are filled during
  // creation.
  pool->poolcountPerFood = 2;
  pool->allFoodDatas = {burger, pizza, fish};
  scene.FinishBuild(*o);
  EXPECT_EQ(pool->inactive_Burger.size(), 2u);
  EXPECT_EQ(pool->inactive_Pizza.size(), 2u);
  EXPECT_EQ(pool->inactive_Fish.size(), 2u);
  EXPECT_TRUE(pool->inactive_Broccoli.empty()) << "a restaurant pools only the dishes it lists";

  eng::GameObject* slice = pool->GetFoodInPool(foodType::PIZZA);
  ASSERT_NE(slice, nullptr);
  EXPECT_EQ(pool->inactive_Pizza.size(), 1u);
  EXPECT_EQ(pool->inactive_Fish.size(), 2u);
  pool->BackFoodInPool(slice, foodType::PIZZA);
  EXPECT_EQ(pool->inactive_Pizza.back().Get(), slice);
}

TEST_F(FoodPoolTest, AnExhaustedKindLendsNothingAndAnUnknownKindIsOnlyParked) {
  FoodPool* pool = MakePool(1);
  ASSERT_NE(pool->GetFoodInPool(foodType::BURGER), nullptr);
  EXPECT_EQ(pool->GetFoodInPool(foodType::BURGER), nullptr);
  EXPECT_EQ(pool->GetFoodInPool(static_cast<foodType>(7)), nullptr);

  eng::GameObject* stray = scene.CreateObject("Stray");
  pool->BackFoodInPool(stray, static_cast<foodType>(7));
  EXPECT_FALSE(stray->activeSelf());
  EXPECT_EQ(stray->transform().parent(), &pool->transform());
  // The single burger is still lent out, so an empty burger list and one broccoli show that the
  // stray joined neither.
  EXPECT_TRUE(pool->inactive_Burger.empty());
  EXPECT_EQ(pool->inactive_Broccoli.size(), 1u);
}

}  // namespace
