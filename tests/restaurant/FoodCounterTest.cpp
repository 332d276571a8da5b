// The order board: both labels start at "0" and follow the counts per dish.
#include "restaurant/FoodCounter.h"

#include "RestaurantTestSupport.h"

namespace {

using FoodCounterTest = RestaurantTest;

// Feeds orders to a FoodCounter and reads them back from the screen labels and the count fields.
// The first test replays one list of operations on a single counter, so the texts expected in a
// row include the effect of the rows before it. The second gives one more dish a label and leaves
// another without.
TEST_F(FoodCounterTest, CountsAndLabelsFollowOrdersPerDish) {
  struct Op {
    bool give;
    foodType kind;
    int amount;
    const char* burgers;
    const char* broccoli;
  };
  FoodCounter* counter = MakeCounter();
  EXPECT_EQ(burgerLabel->GetText(), "0");
  EXPECT_EQ(broccoliLabel->GetText(), "0");
  // Broccoli runs 0, 2, 4 and back to 2, while burgers go 4 and back to 0. The rows with the kind
  // cast from 5 must leave both labels as they were.
  const Op ops[] = {
      {true, foodType::BURGER, 4, "4", "0"},    {true, foodType::BROCCOLI, 2, "4", "2"},
      {true, foodType::BROCCOLI, 2, "4", "4"},  {false, foodType::BROCCOLI, 2, "4", "2"},
      {false, foodType::BURGER, 4, "0", "2"},   {true, static_cast<foodType>(5), 9, "0", "2"},
      {false, static_cast<foodType>(5), 9, "0", "2"},
  };
  for (const Op& op : ops) {
    if (op.give)
      counter->GiveOrder(op.kind, op.amount);
    else
      counter->WithdrawOrder(op.kind, op.amount);
    EXPECT_EQ(burgerLabel->GetText(), op.burgers);
    EXPECT_EQ(broccoliLabel->GetText(), op.broccoli);
  }
  EXPECT_EQ(counter->burgerOrderCount, 0);
  EXPECT_EQ(counter->broccoliOrderCount, 2);
}

TEST_F(FoodCounterTest, TheNewDishesHaveCountsOfTheirOwnShownOnlyWhereTheBoardHasALabel) {
  FoodCounter* counter = MakeCounter();
  auto* pizzaLabel = scene.CreateObject("Pizzas")->AddComponent<eng::TextLabel>();
  counter->pizzaOrderCountText = pizzaLabel;  // this board has no fish label
  counter->GiveOrder(foodType::PIZZA, 4);
  counter->GiveOrder(foodType::FISH, 2);
  counter->GiveOrder(foodType::BURGER, 2);
  EXPECT_EQ(pizzaLabel->GetText(), "4");
  EXPECT_EQ(burgerLabel->GetText(), "2");
  EXPECT_EQ(broccoliLabel->GetText(), "0");
  EXPECT_EQ(counter->fishOrderCount, 2) << "counted even where nobody sees it";
  counter->WithdrawOrder(foodType::PIZZA, 4);
  counter->WithdrawOrder(foodType::FISH, 2);
  EXPECT_EQ(pizzaLabel->GetText(), "0");
  EXPECT_EQ(counter->fishOrderCount, 0);
  // A withdrawal lowers the count of its own kind: the burgers stay at 2 after pizza and fish are
  // taken back.
  EXPECT_EQ(counter->burgerOrderCount, 2);
}

}  // namespace
