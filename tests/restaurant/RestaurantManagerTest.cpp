// The restaurant manager: the pool, the arrival countdown, which area gets a party, the cursor,
// spawn points, a short pool, and the eating time and revenue formulas.
#include "restaurant/RestaurantManager.h"

#include "RestaurantTestSupport.h"
#include "economy/Area.h"
#include "guidance/OnboardManager.h"
#include "platform/DataError.h"
#include "platform/SceneLoader.h"
#include "platform/navigation/NavMeshFloor.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/navigation/NavigationSystem.h"
#include "restaurant/FoodPickerSlot.h"

namespace {

// Checks how RestaurantManager seats parties from its customer pool and computes eating times,
// revenue and the closest spawn point. Tests usually build tables and areas, then call Start,
// which runs creation and the first arrival check before it returns; later arrivals come from
// advancing frames or calling CheckTable directly. Results are read from seat flags, customer
// references and the cursor into the pool. The last tests follow a party through a full visit and
// load managers with bad values from scene text.
class RestaurantManagerTest : public RestaurantTest {
 protected:
  void SetUp() override {
    RestaurantTest::SetUp();
    eng::Templates::LoadText(R"({"name": "Customer", "components": [
        {"type": "Customer", "myAgent": ".", "animator": "."},
        {"type": "NavMeshAgent"}, {"type": "Animator", "controller": "Body"}]})",
                             "customer.json");
    MakePool(20);
    MakeCounter();
  }

  // An area holding one table; unlocked and not decoration unless told otherwise.
  Area* MakeArea(Table* table, bool unlocked = true, bool decors = false) {
    eng::GameObject* o = scene.CreateObject("Area");
    auto* area = o->AddComponent<Area>();
    area->isDecors = decors;
    area->unlocked = unlocked;
    // Any slot count other than 4 goes to the two-seat field, so the one-seat table of the cursor
    // test is stored there as well.
    if (table->slotCount == 4) {
      area->tableTypeC = Area::TableType::FOUR_SIMPLE;
      area->fourSimpleTable = table;
    } else {
      area->tableTypeC = Area::TableType::TWO_SIMPLE;
      area->twoSimpleTable = table;
    }
    return area;
  }
  eng::GameObject* MakeSpawn(const glm::vec3& p) {
    eng::GameObject* o = scene.CreateObject("Spawn");
    o->transform().SetPosition(p);
    return o;
  }
  // The manager, created with its areas and spawn points already in the scene (so its
  // creation check sees them), with a pool of `pool` customers.
  RestaurantManager* Start(std::vector<Area*> areas, std::vector<eng::GameObject*> spawns, int pool = 8,
                           float cooldown = 3.f) {
    // With burgers as the one dish in the bank, customers can order nothing else, which makes the
    // burger label a count of the open orders.
    auto* bank = eng::AssetLibrary::Create<FoodPlateBank>("Dishes");
    bank->foodPlateDatas = {burger};
    eng::GameObject* o = scene.CreateObjectForBuild("Manager", nullptr);
    // The manager stands well away from the tables and spawn points, so a customer entering at the
    // manager's position can be told from one entering at a spawn point.
    o->transform().SetPosition(glm::vec3(0.f, 0.f, -30.f));
    auto* m = o->AddComponent<RestaurantManager>();
    m->foodBank = bank;
    m->customerPrefab = eng::Templates::Find("Customer")->GetComponent<Customer>();
    m->customersPoolCount = pool;
    m->cooldown = cooldown;
    m->updateNavMesh = false;
    // Areas and spawn points go in before FinishBuild. Tests that want no party during creation
    // pass an empty list and add the area afterwards.
    for (Area* a : areas) m->areas.push_back(a);
    for (eng::GameObject* s : spawns) m->spawnLists.push_back(s);
    scene.FinishBuild(*o);
    scene.RunStarts();  // the first arrival check runs before the first frame
    return m;
  }
  // An active object marks a customer as being in the restaurant, an inactive one as free in the
  // pool. The result keeps the order of the pool.
  static std::vector<Customer*> ActiveCustomers(const RestaurantManager* m) {
    std::vector<Customer*> out;
    for (const auto& c : m->customersPrefabsList)
      if (c->gameObject().activeSelf()) out.push_back(c.Get());
    return out;
  }
  static bool AllSeatsTaken(const Table* t) {
    for (const auto& s : t->mySlots)
      if (s->isFree) return false;
    return true;
  }
};

TEST_F(RestaurantManagerTest, ThePoolIsMadeOnceAndInactive) {
  RestaurantManager* m = Start({}, {}, 5);
  ASSERT_EQ(m->customersPrefabsList.size(), 5u);
  EXPECT_TRUE(ActiveCustomers(m).empty());
  EXPECT_EQ(m->timer, m->startTimer);
  // A default-constructed manager shows the built-in values, untouched by what Start sets.
  EXPECT_EQ(RestaurantManager().timer, 2.f);
  EXPECT_EQ(RestaurantManager().revenuPerMeal, 50);
}

TEST_F(RestaurantManagerTest, AFreeFourSeatTableGetsFourCustomersInCursorOrderFromTheNearestSpawn) {
  Table* table = MakeTable(4, glm::vec3(5.f, 0.f, 5.f));
  // The far point is listed first, so taking the first entry would fail. From the table at (5, 0,
  // 5) it is about 25.5 away, the near one 3.
  eng::GameObject* far = MakeSpawn(glm::vec3(-20.f, 0.f, 0.f));
  eng::GameObject* near = MakeSpawn(glm::vec3(8.f, 0.f, 5.f));
  RestaurantManager* m = Start({MakeArea(table)}, {far, near}, 6);
  std::vector<Customer*> active = ActiveCustomers(m);
  ASSERT_EQ(active.size(), 4u) << "the creation check seats the party at once";
  // Customers 0 to 3 take seats 0 to 3 in the same order, which leaves the cursor on 4, the next
  // one to try.
  for (int i = 0; i < 4; ++i) {
    Customer* c = m->customersPrefabsList[static_cast<size_t>(i)].Get();
    EXPECT_EQ(active[static_cast<size_t>(i)], c);
    EXPECT_EQ(c->myTable.Get(), table);
    EXPECT_EQ(c->myChair.Get(), &table->mySlots[static_cast<size_t>(i)]->transform());
    EXPECT_EQ(c->myTransformOrigin.Get(), &near->transform());
    EXPECT_EQ(c->transform().position(), near->transform().position());
  }
  EXPECT_TRUE(AllSeatsTaken(table));
  EXPECT_EQ(m->currentCustomerIndex, 4);
}

TEST_F(RestaurantManagerTest, TheFirstQualifyingAreaInOrderGetsTheParty) {
  struct Row {
    const char* what;
    bool firstLocked;
    bool firstDecors;
    bool firstSeatTaken;
    bool firstWins;
  };
  const Row rows[] = {
      {"a free first area wins although the second table is nearer", false, false, false, true},
      {"a seat still taken", false, false, true, false},
      {"a locked area", true, false, false, false},
      {"a decoration area", false, true, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Clearing the scene also removes the plate pool and the order board made in SetUp, so both
    // are built again for each row.
    scene.Clear();
    MakePool(20);
    MakeCounter();
    // The spawn point is at the origin, with the first table 20 away and the second 2. Choosing by
    // distance would take the second, so the first row shows that list order decides.
    Table* first = MakeTable(2, glm::vec3(0.f, 0.f, 20.f));
    Table* second = MakeTable(2, glm::vec3(0.f, 0.f, 2.f));
    // Asking for slot 1 takes that seat. One taken seat out of two is enough to pass the table
    // over, since a party needs the whole table.
    if (row.firstSeatTaken) first->GetSlotAtIndex(1);
    RestaurantManager* m =
        Start({MakeArea(first, !row.firstLocked, row.firstDecors), MakeArea(second)}, {MakeSpawn(glm::vec3(0.f))});
    Table* winner = row.firstWins ? first : second;
    Table* loser = row.firstWins ? second : first;
    EXPECT_TRUE(AllSeatsTaken(winner));
    EXPECT_EQ(ActiveCustomers(m).size(), 2u) << "one table per check";
    EXPECT_EQ(m->nextArea->nextTable.Get(), winner);
    // In the row with a taken seat, the loser is the table that was partly occupied beforehand, so
    // it cannot be expected to be free.
    if (!row.firstSeatTaken) {
      EXPECT_TRUE(loser->IsSlotAvailable());
    }
  }
}

TEST_F(RestaurantManagerTest, TheCursorWrapsAndSkipsCustomersInTheRestaurant) {
  Table* table = MakeTable(1, glm::vec3(0.f, 0.f, 5.f));
  // Started without areas, the creation check seats nobody and the cursor can be placed by hand.
  RestaurantManager* m = Start({}, {MakeSpawn(glm::vec3(0.f))}, 5);
  m->areas.push_back(MakeArea(table));
  // The cursor is on the last of five customers: taking number 4 moves it to 5, which wraps to 0.
  m->currentCustomerIndex = 4;
  m->CheckTable();
  EXPECT_TRUE(m->customersPrefabsList[4]->gameObject().activeSelf());
  EXPECT_EQ(m->currentCustomerIndex, 0);

  // Customer 4 is still in; its seat is free again: the search starts at 0.
  table->mySlots[0]->isFree = true;
  m->customersPrefabsList[0]->gameObject().SetActive(true);  // 0 is out walking too
  // The search begins at 0, finds that customer active, takes number 1 and leaves the cursor on 2.
  m->CheckTable();
  EXPECT_TRUE(m->customersPrefabsList[1]->gameObject().activeSelf());
  EXPECT_EQ(m->currentCustomerIndex, 2);

  // A customer back at its spawn point is free again and is found by a later search.
  m->customersPrefabsList[4]->gameObject().SetActive(false);
  // The cursor is put back on 4 to show that a customer who was skipped while active is picked
  // again once inactive.
  m->currentCustomerIndex = 4;
  table->mySlots[0]->isFree = true;
  m->CheckTable();
  EXPECT_TRUE(m->customersPrefabsList[4]->gameObject().activeSelf());
}

TEST_F(RestaurantManagerTest, ChecksRunAfterTheStartTimerThenEveryCooldown) {
  Table* a = MakeTable(2, glm::vec3(0.f, 0.f, 10.f));
  Table* b = MakeTable(2, glm::vec3(0.f, 0.f, 20.f));
  Table* c = MakeTable(2, glm::vec3(0.f, 0.f, 30.f));
  // A check seats one table, so the three tables act as a clock: the first fills during creation,
  // the second after the start timer of about 1 s, the third one cool-down of 3 s later. A pool of
  // 10 covers the 6 customers needed.
  RestaurantManager* m = Start({MakeArea(a), MakeArea(b), MakeArea(c)}, {MakeSpawn(glm::vec3(0.f))}, 10, 3.f);
  EXPECT_TRUE(AllSeatsTaken(a)) << "the creation check";
  Step(54);  // 0.9 s
  EXPECT_FALSE(AllSeatsTaken(b));
  Step(12);  // 1.1 s
  EXPECT_TRUE(AllSeatsTaken(b));
  Step(168);  // 3.9 s
  EXPECT_FALSE(AllSeatsTaken(c));
  Step(18);  // 4.2 s
  EXPECT_TRUE(AllSeatsTaken(c));
  // The check at about 4 s set the timer back to 3, and some 0.2 s have run since, so it must
  // still be above 2.5.
  EXPECT_GT(m->timer, 2.5f);
}

TEST_F(RestaurantManagerTest, WhileOnboardingBlocksArrivalsTheExpiredTimerIsReArmedAtAFewFrames) {
  auto* onboard = scene.CreateObject("Onboard")->AddComponent<OnboardManager>();
  onboard->blockCustomersArrives = true;
  Table* a = MakeTable(2, glm::vec3(0.f, 0.f, 10.f));
  RestaurantManager* m = Start({}, {MakeSpawn(glm::vec3(0.f))});
  m->areas.push_back(MakeArea(a));
  // Five seconds pass while blocked, enough for the timer to expire many times over. It must then
  // hold a short retry value, not a full cool-down.
  Step(300);
  EXPECT_TRUE(a->IsSlotAvailable());
  EXPECT_LE(m->timer, 0.15f);
  onboard->blockCustomersArrives = false;
  // Had the timer been set back to the full 3 s, these 10 frames (about 0.17 s) would be too few
  // to seat anyone.
  Step(10);  // 0.15 s plus a frame, with margin
  EXPECT_TRUE(AllSeatsTaken(a));
}

// A new player's first texts hold back even the first check, which otherwise seats a party
// before the first frame.
TEST_F(RestaurantManagerTest, TheFirstCheckWaitsForTheOnboardingToEnd) {
  auto* onboard = scene.CreateObject("Onboard")->AddComponent<OnboardManager>();
  onboard->blockCustomersArrives = true;
  Table* a = MakeTable(2, glm::vec3(0.f, 0.f, 10.f));
  RestaurantManager* m = Start({MakeArea(a)}, {MakeSpawn(glm::vec3(0.f))});
  EXPECT_TRUE(a->IsSlotAvailable());
  // Two seconds go past the start timer as well, so neither the creation check nor the first timed
  // one may seat a party.
  Step(120);
  EXPECT_TRUE(ActiveCustomers(m).empty());
  onboard->blockCustomersArrives = false;
  Step(10);
  EXPECT_TRUE(AllSeatsTaken(a));
}

TEST_F(RestaurantManagerTest, APoolTooShortForTheTableSeatsNobody) {
  Table* table = MakeTable(4, glm::vec3(0.f, 0.f, 10.f));
  eng::Log::StartCapture();
  // The capture surrounds Start because the failing check runs inside it. Three customers cannot
  // fill four seats, and the manager must find that out before it takes a seat, activates a
  // customer or moves the cursor.
  RestaurantManager* m = Start({MakeArea(table)}, {MakeSpawn(glm::vec3(0.f))}, 3);
  eng::Log::StopCapture();
  EXPECT_TRUE(table->IsSlotAvailable()) << "no seat is left assigned to nobody";
  EXPECT_TRUE(ActiveCustomers(m).empty());
  EXPECT_EQ(m->currentCustomerIndex, 0);
  EXPECT_EQ(eng::Log::Captured().size(), 1u);
}

TEST_F(RestaurantManagerTest, WithoutSpawnPointsCustomersEnterAtTheManager) {
  Table* table = MakeTable(2, glm::vec3(0.f, 0.f, 10.f));
  RestaurantManager* m = Start({MakeArea(table)}, {});
  // The lookup itself returns null without spawn points; the manager's own transform is put in its
  // place when the party is seated.
  EXPECT_EQ(m->GetClosestSpawn(glm::vec3(0.f)), nullptr);
  ASSERT_EQ(ActiveCustomers(m).size(), 2u);
  for (Customer* c : ActiveCustomers(m)) {
    EXPECT_EQ(c->myTransformOrigin.Get(), &m->transform());
    EXPECT_EQ(c->transform().position(), m->transform().position());
  }
}

TEST_F(RestaurantManagerTest, TheClosestSpawnPointWinsAndTiesGoToTheEarlierOne) {
  eng::GameObject* a = MakeSpawn(glm::vec3(3.f, 0.f, 0.f));
  eng::GameObject* b = MakeSpawn(glm::vec3(-3.f, 0.f, 0.f));
  eng::GameObject* c = MakeSpawn(glm::vec3(1.f, 0.f, 0.f));
  RestaurantManager* m = Start({}, {a, b, c});
  // For the second row, c is √10 ≈ 3.16 away while a and b are both √18 ≈ 4.24. The two ties use
  // whole-number distances, so they compare as exactly equal and list order settles them.
  const struct {
    glm::vec3 origin;
    eng::GameObject* expected;
  } rows[] = {
      {glm::vec3(0.f), c},
      {glm::vec3(0.f, 0.f, 3.f), c},
      {glm::vec3(-1.f, 0.f, 0.f), b},  // 2 from b and from c: the earlier one
      {glm::vec3(2.f, 0.f, 0.f), a},   // 1 from a and from c
  };
  for (const auto& row : rows)
    EXPECT_EQ(m->GetClosestSpawn(row.origin), &row.expected->transform())
        << row.origin.x << ", " << row.origin.z;
}

TEST_F(RestaurantManagerTest, EatingTimeAndRevenueFollowTheirTracks) {
  RestaurantManager* m = Start({}, {});
  auto* eat = eng::AssetLibrary::Create<UpgradeData>("EatSpeed");
  auto* tips = eng::AssetLibrary::Create<UpgradeData>("Tips");
  m->eatSpeedData = eat;
  m->tipsData = tips;
  m->eatingTimeRange = glm::vec2(10.f, 20.f);
  struct Row {
    float eatSpeed;
    float shortest;
    float longest;
  };
  // A speed of 100 halves both ends of the range: 10 to 20 becomes 5 to 10.
  for (const Row row : {Row{0.f, 10.f, 20.f}, Row{100.f, 5.f, 10.f}}) {
    eat->currentValue = row.eatSpeed;
    // The eating time is drawn at random, so many draws are checked against the bounds, both ends
    // included.
    for (int i = 0; i < 200; ++i) {
      const float t = m->GetEatingTime();
      EXPECT_GE(t, row.shortest);
      EXPECT_LE(t, row.longest);
    }
  }
  struct Money {
    float tips;
    int base;
    float revenue;
  };
  // Tips are a percentage on top of the base: 50 with 20 gives 60, and 50 with 15 gives 57.5. The
  // integer base must not round the result.
  for (const Money row : {Money{20.f, 50, 60.f}, Money{0.f, 50, 50.f}, Money{15.f, 50, 57.5f}}) {
    tips->currentValue = row.tips;
    m->revenuPerMeal = row.base;
    EXPECT_FLOAT_EQ(m->GetRevenuPerMeal(), row.revenue);
  }
}

TEST_F(RestaurantManagerTest, RegenerateNavMeshRebuildsOnlyWhenAllowed) {
  eng::GameObject* floor = scene.CreateObjectForBuild("Floor", nullptr);
  floor->AddComponent<eng::NavMeshFloor>()->size = glm::vec2(10.f);
  auto* surface = floor->AddComponent<eng::NavMeshSurface>();
  // The surface must not build itself, or HasSurface would be true before RegenerateNavMesh is
  // called.
  surface->buildOnStart = false;
  scene.FinishBuild(*floor);
  RestaurantManager* m = Start({}, {});
  m->navMesh = surface;
  // Start leaves updateNavMesh off, so this first call must do nothing; the same call after the
  // flag is set builds the surface.
  m->RegenerateNavMesh();
  EXPECT_FALSE(eng::NavigationSystem::Get().HasSurface());
  m->updateNavMesh = true;
  m->RegenerateNavMesh();
  EXPECT_TRUE(eng::NavigationSystem::Get().HasSurface());
}

TEST_F(RestaurantManagerTest, OnePartyFromArrivalToPayoutAndBackToThePool) {
  eng::GameObject* floor = scene.CreateObjectForBuild("Floor", nullptr);
  floor->AddComponent<eng::NavMeshFloor>()->size = glm::vec2(60.f);
  floor->AddComponent<eng::NavMeshSurface>();
  scene.FinishBuild(*floor);
  // One frame runs so that the floor's mesh is there before Start seats a party whose customers
  // need a path at once.
  Step();
  Table* table = MakeTable(2, glm::vec3(0.f, 0.f, 5.f));
  BoomBillet* billet = MakeBurst(&table->transform());
  table->myBoomBillet = billet;
  // The player waits far from both the pad and the table, so nothing is picked up or served until
  // the test moves it.
  Player* player = MakePlayer(2.f, glm::vec3(20.f, 0.f, 20.f));
  eng::GameObject* padObject = scene.CreateObjectForBuild("Pad", nullptr);
  padObject->transform().SetPosition(glm::vec3(0.f, 0.f, -5.f));
  padObject->AddComponent<FoodPickerSlot>()->myData = burger;
  scene.FinishBuild(*padObject);
  RestaurantManager* m = Start({MakeArea(table)}, {MakeSpawn(glm::vec3(8.f, 0.f, 0.f))}, 4, 3.f);
  // Equal ends fix the eating time at 1 s. Setting it after Start is early enough, because the
  // customers still have to walk to their seats.
  m->eatingTimeRange = glm::vec2(1.f, 1.f);

  // The limit is simulated time, not real time. The condition is evaluated once more after the
  // loop, so a change on the very last frame still counts.
  auto runUntil = [&](auto done, float seconds) {
    for (float t = 0.f; t < seconds && !done(); t += 1.f / 60.f) Step();
    return done();
  };
  ASSERT_TRUE(runUntil([&] { return table->waitingForServe; }, 15.f)) << "both customers walk in and sit";
  const std::vector<Customer*> first = ActiveCustomers(m);
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(burgerLabel->GetText(), "2");

  // Half a unit from the pad is inside its radius, and the 3 s limit leaves room for the pad's 2 s
  // delay.
  player->transform().SetPosition(glm::vec3(0.5f, 0.f, -5.f));
  ASSERT_TRUE(runUntil([&] { return player->currentFoodInHandCount == 2; }, 3.f));
  player->transform().SetPosition(glm::vec3(2.5f, 0.f, 5.f));
  Step();
  EXPECT_FALSE(table->waitingForServe);
  EXPECT_EQ(burgerLabel->GetText(), "0");
  ASSERT_TRUE(runUntil([&] { return Paid(billet) > 0.f; }, 2.f));
  // Two meals at the default 50 each make 100; no tips track is set on this manager.
  EXPECT_EQ(Paid(billet), 100.f);

  ASSERT_TRUE(runUntil([&] { return !first[0]->gameObject().activeSelf() && !first[1]->gameObject().activeSelf(); },
                       15.f))
      << "both walk back and free themselves";
  ASSERT_TRUE(runUntil([&] { return table->waitingForServe; }, 20.f)) << "the next party comes from the pool";
}

TEST_F(RestaurantManagerTest, AuthoredValuesThatMakeNoSenseAreDataErrors) {
  // The manager as a scene file writes it; each case spoils one value.
  const std::string areas = R"({"name": "A1", "components": [{"type": "Area", "ID": 1}]},
      {"name": "A2", "components": [{"type": "Area", "ID": 2}]},
      {"name": "A3", "components": [{"type": "Area", "ID": 1}]},
      {"name": "Door"}, )";
  // The extra fields go behind the valid ones, so "spawnLists" or "areas" can appear twice in one
  // object. Those cases depend on the later entry replacing the earlier one.
  auto scene = [&](const std::string& fields) {
    return R"({"objects": [)" + areas + R"({"name": "Manager", "components": [{"type": "RestaurantManager",
        "spawnLists": ["Door"], "areas": ["A1", "A2"])" + fields + "}]}]}";
  };
  const struct {
    const char* name;
    std::string text;
    const char* path;
  } cases[] = {
      {"negative cool-down", scene(R"(, "cooldown": -4)"), "/cooldown"},
      {"inverted eating range", scene(R"(, "eatingTimeRange": [10, 6])"), "/eatingTimeRange"},
      {"negative eating time", scene(R"(, "eatingTimeRange": [-1, 6])"), "/eatingTimeRange"},
      {"pool past its ceiling", scene(R"(, "customersPoolCount": 2147483647)"), "/customersPoolCount"},
      {"no spawn point", scene(R"(, "spawnLists": [])"), "/spawnLists"},
      {"one area ID twice", scene(R"(, "areas": ["A1", "A2", "A3"])"), "/areas/2"},
  };
  // Hooks are off in this scene, so the errors must come from loading the file and not from
  // components starting to run.
  eng::Scene quiet("quiet", /*runsHooks=*/false);
  // Loading the unchanged text first shows that a later error is due to the one spoiled value and
  // not to the shared part.
  ASSERT_NO_THROW(eng::SceneLoader::LoadText(scene(""), "restaurant.json", quiet)) << "the unspoiled file loads";
  quiet.Clear();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      eng::SceneLoader::LoadText(c.text, "restaurant.json", quiet);
      ADD_FAILURE() << "no error";
    } catch (const eng::DataError& e) {
      EXPECT_EQ(e.file(), "restaurant.json");
      // The manager follows A1, A2, A3 and Door, which makes it object 4. For the repeated ID the
      // path goes on to areas/2, the later of the two areas with ID 1.
      EXPECT_EQ(e.jsonPath(), std::string("/objects/4/components/0") + c.path) << e.what();
    }
    // A failed load must leave nothing behind, which also gives the next case an empty scene.
    EXPECT_EQ(quiet.objectCount(), 0u);
  }
}

}  // namespace
