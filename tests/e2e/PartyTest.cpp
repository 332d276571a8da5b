// Whole parties in the default restaurant: arrival, order, serving, the meal and the payout,
// and the carrying capacity a four-seat table needs.
#include <algorithm>
#include <cmath>

#include "RestaurantSession.h"

namespace {

class Party : public RestaurantSession {};

TEST_F(Party, ArrivesOrdersIsServedEatsLeavesAndPaysSeatsTimesTheTippedMeal) {
  StartProcess();
  const glm::vec3 home = avatar().transform().position();
  RestaurantManager& restaurant = manager();
  UpgradeData& tips = *restaurant.tipsData;
  // One tips level, bought with exactly its price: the balance is back at 0 before the meal.
  BuyLevel(tips);
  ASSERT_EQ(tips.currentLevel, 1);
  ASSERT_EQ(Money(), 0.f);

  Area& first = *restaurant.areas.front();
  ASSERT_TRUE(first.unlocked) << "the first area is open from the start";
  Table& table = *TableOf(first);
  const int seats = Seats(table);
  ASSERT_TRUE(StepUntil([&] { return table.waitingForServe; }, 40.f)) << "a party sits down and orders";
  ASSERT_EQ(static_cast<int>(table.customersIn.size()), seats);
  const std::vector<eng::Ref<Customer>> party = table.customersIn;
  for (const eng::Ref<Customer>& c : party)
    EXPECT_LT(glm::distance(c->transform().position(), c->myChair->position()), 0.5f) << "seated at its own seat";
  const FoodPlateData* dish = table.customerWantedFood.Get();
  ASSERT_NE(dish, nullptr);
  EXPECT_EQ(Ordered(dish->foodTypeData), seats);

  // The plates, from the pad of the ordered dish; the carrying capacity covers the table.
  ASSERT_GE(ValueAt(*avatar().maxMealData, avatar().maxMealData->currentLevel), static_cast<float>(seats));
  ASSERT_TRUE(FetchPlates(dish));
  EXPECT_GE(avatar().currentFoodInHandCount, seats);
  EXPECT_TRUE(table.waitingForServe) << "not served from the counter";

  const int carried = avatar().currentFoodInHandCount;
  PlaceAvatar(ServeSpot(table));
  ASSERT_TRUE(StepUntil([&] { return !table.waitingForServe; }, 0.5f)) << "served from within 3.5";
  EXPECT_EQ(Ordered(dish->foodTypeData), 0);
  EXPECT_EQ(static_cast<int>(table.foodVisuals.size()), seats) << "one plate on every plate point";
  EXPECT_EQ(avatar().currentFoodInHandCount, carried - seats);

  // Back at the start, out of the notes' reach, while the party eats: the burst comes out
  // and waits, unpaid.
  PlaceAvatar(home);
  const BoomBillet& burst = *table.myBoomBillet;
  const size_t notes = burst.billetChild.size();
  ASSERT_GT(notes, 0u);
  ASSERT_TRUE(StepUntil([&] { return ArmedNotes(burst).size() == notes; }, restaurant.eatingTimeRange.y + 1.f))
      << "every note of the burst is armed after the meal";
  Step(30);  // the notes land
  EXPECT_EQ(Money(), 0.f) << "nothing is paid before a note is picked up";
  EXPECT_TRUE(table.customersIn.empty());

  ASSERT_TRUE(CollectNotes(burst));
  EXPECT_TRUE(ArmedNotes(burst).empty());
  // Seats x the whole meal price: revenue per meal raised by the tips level's authored value.
  const double tipPercent = tips.baseUpgradeValue + tips.upgradeValuePerLevelAdd * 1.0;
  const double meal = std::floor(restaurant.revenuPerMeal * (1.0 + tipPercent / 100.0));
  EXPECT_EQ(Money(), static_cast<float>(seats * meal));
  EXPECT_EQ(eng::Prefs::Main().GetFloat(MoneyManager::kPrefKey, -1.f), Money());

  // The party walks back out and returns to the pool.
  EXPECT_TRUE(StepUntil(
      [&] {
        return std::none_of(party.begin(), party.end(), [](const eng::Ref<Customer>& c) {
          return c->gameObject().activeSelf();
        });
      },
      40.f));
}

TEST_F(Party, AFourSeatTableIsNotServedThreePlatesAndIsServedFour) {
  StartProcess();
  Area* four = nullptr;
  for (const eng::Ref<Area>& a : manager().areas)
    if (a && !a->isDecors && a->tableTypeC == Area::TableType::FOUR_SIMPLE) {
      four = a.Get();
      break;
    }
  ASSERT_NE(four, nullptr) << "the restaurant has a four-seat area";
  ASSERT_TRUE(four->SpendMoneyToUnlock(static_cast<float>(four->priceRemaining)));
  Table& table = *TableOf(*four);
  ASSERT_EQ(Seats(table), 4);

  UpgradeData& plates = *avatar().maxMealData;
  const auto buyUpTo = [&](float capacity) {
    while (ValueAt(plates, plates.currentLevel) < capacity) BuyLevel(plates);
    EXPECT_EQ(plates.currentValue, capacity);
  };
  buyUpTo(3.f);

  ASSERT_TRUE(StepUntil([&] { return table.waitingForServe; }, 60.f));
  const FoodPlateData* dish = table.customerWantedFood.Get();
  const foodType kind = dish->foodTypeData;
  ASSERT_TRUE(FetchPlates(dish));
  ASSERT_EQ(avatar().currentFoodInHandCount, 3);

  // Three plates next to the table: the serve test keeps failing, nothing changes hands.
  PlaceAvatar(ServeSpot(table));
  Step(180);
  EXPECT_LT(AvatarDistanceTo(table.transform().position()), Table::kServeDistance);
  EXPECT_TRUE(table.waitingForServe);
  EXPECT_TRUE(table.foodVisuals.empty());
  EXPECT_EQ(avatar().currentFoodInHandCount, 3);
  EXPECT_EQ(avatar().foodDataInHand.Get(), dish);
  EXPECT_EQ(Ordered(kind), SeatsWaitingFor(kind));
  EXPECT_GE(Ordered(kind), 4);

  // Four: the pad tops the stack up by one and the table takes all four.
  buyUpTo(4.f);
  ASSERT_TRUE(FetchPlates(dish));
  ASSERT_EQ(avatar().currentFoodInHandCount, 4);
  const int orderedBefore = Ordered(kind);
  PlaceAvatar(ServeSpot(table));
  ASSERT_TRUE(StepUntil([&] { return !table.waitingForServe; }, 0.5f));
  EXPECT_EQ(static_cast<int>(table.foodVisuals.size()), 4);
  EXPECT_EQ(avatar().currentFoodInHandCount, 0);
  EXPECT_EQ(avatar().foodDataInHand.Get(), nullptr);
  EXPECT_EQ(Ordered(kind), orderedBefore - 4);
}

}  // namespace
