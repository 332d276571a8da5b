// A dining table: the order of a full party, the serve test, serving, the meal and the payout.
#include "restaurant/Table.h"

#include "RestaurantTestSupport.h"

namespace {

// Follows a dining table through its whole cycle: a full party orders, the avatar comes near with
// enough plates, the meal runs, the table pays and its seats come free again. SetUp supplies the
// pool, board and manager the cycle needs, with burger as the one dish on offer. Carry places a
// loaded avatar at a chosen distance, and serving then happens by itself in the next Step. Only
// one avatar should exist at a time, so tests that loop either destroy it and step a frame or
// clear the scene and build everything anew.
class TableTest : public RestaurantTest {
 protected:
  void SetUp() override {
    RestaurantTest::SetUp();
    pool = MakePool(10);
    counter = MakeCounter();
    manager = MakeManager({burger});
  }
  // The avatar at `distance` from the table carrying `plates` plates of `dish`.
  Player* Carry(FoodPlateData* dish, int plates, float distance, const Table* table) {
    // The capacity is set to the wanted number of plates, so SetFood loads exactly that many.
    Player* p = MakePlayer(static_cast<float>(plates), table->transform().position() + glm::vec3(distance, 0.f, 0.f));
    p->SetFood(dish);
    return p;
  }
  FoodPool* pool = nullptr;
  FoodCounter* counter = nullptr;
  RestaurantManager* manager = nullptr;
};

TEST_F(TableTest, APartyOrdersWhenItsLastCustomerSitsAndServingWithdrawsTheOrder) {
  for (int seats : {2, 4}) {
    SCOPED_TRACE(seats);
    // The tables stand at z 40 and z 80, so the second avatar is far out of reach of the first
    // table.
    Table* table = MakeTable(seats, glm::vec3(0.f, 0.f, 20.f * static_cast<float>(seats)));
    eng::GameObject* bubble = scene.CreateObject("Bubble", &table->transform());
    // The bubble is attached before the party sits, because placing the order is what sets its
    // sprite.
    table->foodIconIMG = bubble->AddComponent<eng::Image>();
    EXPECT_EQ(table->slotCount, seats);
    std::vector<Customer*> party = SeatParty(table);
    EXPECT_EQ(table->slotBusy, seats);
    EXPECT_FALSE(table->isNotReadyForEat);
    EXPECT_TRUE(table->waitingForServe);
    EXPECT_EQ(table->customerWantedFood, burger);
    EXPECT_EQ(table->foodIconIMG->sprite, "burger");
    // The board counts plates, not tables: one party of four shows as 4.
    EXPECT_EQ(burgerLabel->GetText(), std::to_string(seats));

    Carry(burger, seats, 1.f, table);
    Step();
    EXPECT_FALSE(table->waitingForServe);
    EXPECT_EQ(burgerLabel->GetText(), "0");
    EXPECT_EQ(table->foodVisuals.size(), static_cast<size_t>(seats));
    // The next round makes a new avatar, so the old one goes now, and the frame after it lets the
    // destruction take effect.
    scene.Destroy(&Player::Instance()->gameObject());
    Step();
  }
}

TEST_F(TableTest, NoOrderBeforeThePartyIsComplete) {
  Table* table = MakeTable(2);
  eng::GameObject* o = scene.CreateObject("Guest");
  auto* c = o->AddComponent<Customer>();
  c->myTable = table;
  // Only seat 0 is taken; the order waits for slotBusy to reach the number of seats.
  c->SetChairTransform(&table->GetSlotAtIndex(0)->transform());
  c->Sit();
  EXPECT_EQ(table->slotBusy, 1);
  EXPECT_TRUE(table->isNotReadyForEat);
  EXPECT_FALSE(table->waitingForServe);
  EXPECT_EQ(burgerLabel->GetText(), "0");
  EXPECT_FALSE(table->IsSlotAvailable()) << "the second seat is free, the first one is not";
}

TEST_F(TableTest, TheServeTestNeedsDistanceDishAndOnePlatePerSeat) {
  struct Row {
    const char* what;
    float distance;
    int plates;
    bool otherDish;
    bool emptiedHands;
    bool served;
  };
  // The rows lie around the limit of 3.5, which is exclusive: 3.4 serves, 3.5 does not. 3.5 is
  // exact in binary, so the equal case does not hang on rounding.
  const Row rows[] = {
      {"close with two plates", 3.4f, 2, false, false, true},
      {"one plate", 3.4f, 1, false, false, false},
      {"the other dish", 3.4f, 2, true, false, false},
      {"too far", 3.6f, 2, false, false, false},
      {"at exactly the distance", 3.5f, 2, false, false, false},
      {"plates given away", 1.f, 2, false, true, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // This also destroys the pool, board and manager from SetUp, so the three pointers are set
    // again before use. The dishes are assets and stay valid.
    scene.Clear();
    pool = MakePool(10);
    counter = MakeCounter();
    manager = MakeManager({burger});
    Table* table = MakeTable(2);
    SeatParty(table);
    Player* p = Carry(row.otherDish ? broccoli : burger, row.plates, row.distance, table);
    // The avatar had the right dish and enough plates, then gave them up one by one until GrabFood
    // returned null; what counts is what is in the hands now.
    if (row.emptiedHands)
      while (p->GrabFood()) {
      }
    // Three frames rather than one, so that a refusal is not just a serving that comes a frame
    // later.
    Step(3);
    EXPECT_EQ(!table->waitingForServe, row.served);
    EXPECT_EQ(burgerLabel->GetText(), row.served ? "0" : "2");
  }
}

TEST_F(TableTest, AFourSeatTableNeedsACapacityOfFour) {
  for (int capacity : {3, 4}) {
    scene.Clear();
    pool = MakePool(10);
    counter = MakeCounter();
    manager = MakeManager({burger});
    Table* table = MakeTable(4);
    SeatParty(table);
    Player* p = Carry(burger, capacity, 1.f, table);
    Step(3);
    // Serving is all or nothing: with 3 plates for 4 seats the avatar keeps all 3 and the order
    // stands.
    EXPECT_EQ(p->currentFoodInHandCount, capacity == 4 ? 0 : 3);
    EXPECT_EQ(table->waitingForServe, capacity < 4) << capacity;
  }
}

TEST_F(TableTest, ServingPutsOnePlatePerPlatePointAndKeepsTheRest) {
  Table* table = MakeTable(4);
  // A turned table makes the rotation check below mean something; unturned, a plate that ignored
  // its plate point would pass as well.
  table->transform().SetRotation(eng::QuatFromEuler(glm::vec3(0.f, 90.f, 0.f)));
  SeatParty(table);
  Player* p = Carry(burger, 5, 2.f, table);
  // The front of the list is the bottom of the stack. It is remembered to show that the one plate
  // left of five is this one.
  eng::GameObject* bottom = p->foodInHandList.front().Get();
  Step();
  ASSERT_EQ(table->foodVisuals.size(), 4u);
  EXPECT_EQ(p->currentFoodInHandCount, 1);
  EXPECT_EQ(p->foodInHandList.front().Get(), bottom) << "plates are taken from the top";
  Step(40);  // the 0.5 s move tweens end
  for (size_t i = 0; i < 4; ++i) {
    eng::Transform& plate = table->foodVisuals[i]->transform();
    eng::Transform* point = table->platePoints[i].Get();
    EXPECT_EQ(plate.parent(), point);
    EXPECT_NEAR(glm::distance(plate.position(), point->position()), 0.f, 1e-4f);
    // For unit quaternions a dot product of 1 means the same rotation.
    EXPECT_NEAR(glm::dot(plate.rotation(), point->rotation()), 1.f, 1e-5f);
  }
}

TEST_F(TableTest, TheMealEndsAfterTheEatingTimeThenSeatsAndPlatesAreReleased) {
  Table* table = MakeTable(2);
  BoomBillet* billet = MakeBurst(&table->transform());
  table->myBoomBillet = billet;
  SeatParty(table);
  Carry(burger, 2, 1.f, table);
  Step();
  ASSERT_FALSE(table->waitingForServe);
  std::vector<eng::GameObject*> plates;
  // Copied now, because the table empties foodVisuals when the meal ends while the plates
  // themselves live on in the pool.
  for (const auto& p : table->foodVisuals) plates.push_back(p.Get());

  Step(18, 0.05f);  // 0.9 s of the 1 s meal
  EXPECT_EQ(table->slotBusy, 2);
  EXPECT_EQ(Paid(billet), 0.f);
  Step(4, 0.05f);  // 1.1 s: the customers got up, the table paid
  EXPECT_EQ(table->slotBusy, 0);
  EXPECT_TRUE(table->customersIn.empty());
  EXPECT_TRUE(table->isNotReadyForEat);
  EXPECT_TRUE(table->foodVisuals.empty());
  // Two seats at 50 per meal.
  EXPECT_EQ(Paid(billet), 100.f);
  EXPECT_EQ(table->customerWantedFood, burger) << "kept until the next order";
  EXPECT_FALSE(table->IsSlotAvailable());

  // The plates shrink for 0.25 s and only then return to the pool.
  EXPECT_TRUE(plates[0]->activeSelf());
  EXPECT_LT(plates[0]->transform().localScale().x, 1.f);
  Step(6, 0.05f);  // 1.4 s
  for (eng::GameObject* plate : plates) {
    EXPECT_FALSE(plate->activeSelf());
    EXPECT_EQ(plate->transform().parent(), &pool->transform());
  }
  // The plates return in the order they were served, so the last one served ends up at the back;
  // ten inactive burgers mean that none was lost.
  EXPECT_EQ(pool->inactive_Burger.back().Get(), plates.back());
  EXPECT_EQ(pool->inactive_Burger.size(), 10u);

  // The seats come free 2 s after the customers got up (at about 1 s).
  Step(30, 0.05f);  // 2.9 s
  EXPECT_FALSE(table->IsSlotAvailable());
  Step(4, 0.05f);  // 3.1 s
  EXPECT_TRUE(table->IsSlotAvailable());
}

TEST_F(TableTest, ThePayoutIsSeatsTimesTheWholeRevenuePerMeal) {
  struct Row {
    int revenue;
    float tips;
    int seats;
    float paid;
  };
  auto* tips = eng::AssetLibrary::Create<UpgradeData>("Tips");
  manager->tipsData = tips;
  // The tip is a percentage, and the revenue per meal is cut to a whole number before it is
  // multiplied by the seats: 50 + 15% = 57.5, cut to 57, times 4 = 228. Multiplying first would
  // give 230.
  for (const Row& row : {Row{60, 0.f, 4, 240.f}, Row{50, 15.f, 4, 228.f}, Row{50, 0.f, 2, 100.f}}) {
    manager->revenuPerMeal = row.revenue;
    tips->currentValue = row.tips;
    // This gives z 60, 800 and 50, so no two tables are within serving distance of the same
    // avatar.
    Table* table = MakeTable(row.seats, glm::vec3(0.f, 0.f, 50.f * row.tips + static_cast<float>(row.revenue)));
    BoomBillet* billet = MakeBurst(&table->transform());
    table->myBoomBillet = billet;
    SeatParty(table);
    Carry(burger, row.seats, 1.f, table);
    Step();
    // 1.5 s, enough for the 1 s meal and the payout that follows it.
    Step(30, 0.05f);
    EXPECT_EQ(Paid(billet), row.paid) << row.revenue << " + " << row.tips << "%";
    scene.Destroy(&Player::Instance()->gameObject());
    Step();
  }
}

}  // namespace
