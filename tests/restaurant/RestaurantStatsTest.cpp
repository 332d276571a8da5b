// The restaurant's keys in the run statistics: the counts of seated and served customers and
// what the contributor reads from the scene and the preference store.
#include "restaurant/RestaurantStats.h"

#include "RestaurantTestSupport.h"
#include "guidance/OnboardManager.h"
#include "platform/RunStats.h"

namespace {

class RestaurantStatsTest : public RestaurantTest {
 protected:
  void SetUp() override {
    RestaurantTest::SetUp();
    eng::RunStats::ResetForTests();
    AddRestaurantStats();
  }
  void TearDown() override {
    eng::RunStats::ResetForTests();
    RestaurantTest::TearDown();
  }
  eng::Json Stats() {
    eng::Json j = eng::Json::object();
    eng::RunStats::Contribute(j);
    return j;
  }
};

TEST_F(RestaurantStatsTest, ASceneWithoutARestaurantAddsNoKeys) {
  MakeCounter();
  EXPECT_TRUE(Stats().empty());
}

TEST_F(RestaurantStatsTest, SeatedCustomersCountAsTheySitAndMealsPerCustomerServed) {
  MakePool(10);
  MakeCounter();
  MakeManager({burger});
  Table* table = MakeTable(2);
  SeatParty(table);
  eng::Json j = Stats();
  EXPECT_EQ(j["customers_seated"], 2);
  EXPECT_EQ(j["meals_served"], 0);

  Player* p = MakePlayer(3.f, table->transform().position() + glm::vec3(2.f, 0.f, 0.f));
  p->SetFood(burger);
  Step();
  ASSERT_FALSE(table->waitingForServe);
  j = Stats();
  EXPECT_EQ(j["meals_served"], 2) << "a table of two served is two meals";
  EXPECT_EQ(j["areas_total"], 0);
  EXPECT_EQ(j["areas_unlocked"], 0);
  EXPECT_TRUE(j["upgrade_levels"].is_object());
  EXPECT_EQ(j["money"], 0.0);
}

TEST_F(RestaurantStatsTest, ANewRestaurantStartsItsCountsAtZero) {
  RestaurantStats::CountMealsServed(4);
  RestaurantStats::CountCustomerSeated();
  MakeManager({burger});
  EXPECT_EQ(RestaurantStats::mealsServed(), 0);
  EXPECT_EQ(RestaurantStats::customersSeated(), 0);
}

TEST_F(RestaurantStatsTest, TutorialFlagsComeFromThePreferenceStore) {
  MakeManager({burger});
  EXPECT_EQ(Stats()["tutorial_done"], eng::Json::array({false, false}));
  eng::Prefs::Main().SetInt(OnboardManager::kTuto1Key, 1);
  EXPECT_EQ(Stats()["tutorial_done"], eng::Json::array({true, false}));
}

}  // namespace
