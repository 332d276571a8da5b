// The restaurant's keys in the run statistics: the counts of seated and served customers and
// what the contributor reads from the scene and the preference store.
#include "restaurant/RestaurantStats.h"

#include "RestaurantTestSupport.h"
#include "flow/FlowTypes.h"
#include "flow/LevelLoader.h"
#include "guidance/OnboardManager.h"
#include "platform/Json.h"
#include "platform/RunStats.h"

namespace {

// Runs the statistics contributor that AddRestaurantStats registers against small live scenes and
// compares the JSON keys it writes. The fixture clears the run statistics on both sides of a test,
// and Stats() hands the contributor an empty object, so a test sees just what was added to it. The
// first tests build board, manager, table and avatar with the builders of RestaurantTest; the last
// one loads two levels from JSON and moves a LevelLoader between them. The meal and customer
// counts are static, not part of a scene, and a new RestaurantManager sets them back to zero.
class RestaurantStatsTest : public RestaurantTest {
 protected:
  void SetUp() override {
    RestaurantTest::SetUp();
    eng::RunStats::ResetForTests();
    // Registered after the reset, so that the reset cannot undo it.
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
  // An order board alone is not a restaurant: without a RestaurantManager the contributor writes
  // nothing, not even zeros.
  MakeCounter();
  EXPECT_TRUE(Stats().empty());
}

TEST_F(RestaurantStatsTest, SeatedCustomersCountAsTheySitAndMealsPerCustomerServed) {
  // Pool, board and manager exist before the party sits, because the last customer to sit places
  // the order, which needs a dish from the manager and shows on the board.
  MakePool(10);
  MakeCounter();
  MakeManager({burger});
  Table* table = MakeTable(2);
  SeatParty(table);
  eng::Json j = Stats();
  EXPECT_EQ(j["customers_seated"], 2);
  EXPECT_EQ(j["meals_served"], 0);

  // The avatar stands 2 units away, within the serving distance of 3.5, and can hold 3 plates
  // where the table needs 2, so one frame is enough to serve.
  Player* p = MakePlayer(3.f, table->transform().position() + glm::vec3(2.f, 0.f, 0.f));
  p->SetFood(burger);
  Step();
  ASSERT_FALSE(table->waitingForServe);
  j = Stats();
  EXPECT_EQ(j["meals_served"], 2) << "a table of two served is two meals";
  // MakeManager lists no areas; the area keys are still written, with zero.
  EXPECT_EQ(j["areas_total"], 0);
  EXPECT_EQ(j["areas_unlocked"], 0);
  EXPECT_TRUE(j["upgrade_levels"].is_object());
  EXPECT_EQ(j["money"], 0.0);
}

TEST_F(RestaurantStatsTest, ANewRestaurantStartsItsCountsAtZero) {
  // The counts are raised by hand with no restaurant in the scene, to show that it is the
  // manager's start that clears them.
  RestaurantStats::CountMealsServed(4);
  RestaurantStats::CountCustomerSeated();
  MakeManager({burger});
  EXPECT_EQ(RestaurantStats::mealsServed(), 0);
  EXPECT_EQ(RestaurantStats::customersSeated(), 0);
}

TEST_F(RestaurantStatsTest, TutorialFlagsComeFromThePreferenceStore) {
  MakeManager({burger});
  EXPECT_EQ(Stats()["tutorial_done"], eng::Json::array({false, false}));
  // The store is read again at each Stats() call, so the flag shows without a frame in between.
  eng::Prefs::Main().SetInt(OnboardManager::kTuto1Key, 1);
  EXPECT_EQ(Stats()["tutorial_done"], eng::Json::array({true, false}));
}

// Two restaurants as levels: the first with two areas (one open), the second with three.
const char* kLevelTemplates = R"([
  { "name": "StatsDiner", "components": [{"type": "Level"}, {"type": "LevelTitle", "title": "Stats Diner"}],
    "children": [
      { "name": "Manager", "components": [{"type": "RestaurantManager", "customersPoolCount": 0, "updateNavMesh": false,
          "spawnLists": ["Door"], "areas": ["A1", "A2"]}] },
      {"name": "Door"},
      {"name": "A1", "components": [{"type": "Area", "pref_id_prefix": "StatsDiner", "ID": 1, "unlockPrice": 0}]},
      {"name": "A2", "components": [{"type": "Area", "pref_id_prefix": "StatsDiner", "ID": 2, "unlockPrice": 90}]}] },
  { "name": "StatsCafe", "components": [{"type": "Level"}, {"type": "LevelTitle", "title": "Stats Cafe"}],
    "children": [
      { "name": "Manager", "components": [{"type": "RestaurantManager", "customersPoolCount": 0, "updateNavMesh": false,
          "spawnLists": ["Door"], "areas": ["A1", "A2", "A3"]}] },
      {"name": "Door"},
      {"name": "A1", "components": [{"type": "Area", "pref_id_prefix": "StatsCafe", "ID": 1, "unlockPrice": 0}]},
      {"name": "A2", "components": [{"type": "Area", "pref_id_prefix": "StatsCafe", "ID": 2, "unlockPrice": 90}]},
      {"name": "A3", "components": [{"type": "Area", "pref_id_prefix": "StatsCafe", "ID": 3, "unlockPrice": 90}]}] }])";

// "@" refers to a template by name, so kLevelTemplates is loaded before this text. The order of
// subLevels gives the level numbers: the diner is 0, the cafe 1.
const char* kLevelAssets = R"({"assets": [
  {"type": "LevelData", "name": "StatsDinerLevel", "levelPrefab": "@StatsDiner", "isLooped": false},
  {"type": "LevelData", "name": "StatsCafeLevel", "levelPrefab": "@StatsCafe"},
  {"type": "ChapterData", "name": "StatsChapter", "subLevels": ["StatsDinerLevel", "StatsCafeLevel"]},
  {"type": "LevelsBank", "name": "StatsLevels", "chapters": ["StatsChapter"]}]})";

TEST_F(RestaurantStatsTest, LevelKeysNameTheLiveRestaurantAndCountOnlyItsAreas) {
  // The shared registration leaves out the flow types, and both the templates and the assets below
  // name them.
  RegisterFlowTypes(eng::Registry::Get());
  eng::Templates::LoadText(kLevelTemplates, "stats_levels.json");
  eng::AssetLibrary::LoadText(kLevelAssets, "stats_levels_assets.json");
  eng::GameObject* o = scene.CreateObjectForBuild("Level", nullptr);
  auto* loader = o->AddComponent<LevelLoader>();
  loader->levelsBank = eng::AssetLibrary::Find<LevelsBank>("StatsLevels");
  // The bank is assigned before the build is finished, so the loader has it when it starts.
  scene.FinishBuild(*o);
  loader->LoadLevel();
  Step();

  eng::Json j = Stats();
  EXPECT_EQ(j["level"], 0);
  EXPECT_EQ(j["levels_completed"], 0);
  EXPECT_EQ(j["restaurant"], "Stats Diner");
  EXPECT_EQ(j["areas_total"], 2);
  // The area priced 0 counts as open; the one priced 90 stays locked, as nothing was paid into it.
  EXPECT_EQ(j["areas_unlocked"], 1);

  loader->NextLevel();
  j = Stats();  // in the frame of the change: the old restaurant waits for destruction
  EXPECT_EQ(j["level"], 1);
  EXPECT_EQ(j["levels_completed"], 1);
  EXPECT_EQ(j["restaurant"], "Stats Cafe");
  // Counting both restaurants in this frame would give 2 + 3 = 5.
  EXPECT_EQ(j["areas_total"], 3) << "the restaurant being destroyed no longer counts";
  EXPECT_EQ(j["areas_unlocked"], 1);

  // The argument is a level number, not a step: a step of -1 from level 1 would give 0. The
  // completed count is held at zero while the level goes negative.
  loader->LoadLevel(-1);  // the counter may go below zero (previous level at the first)
  EXPECT_EQ(Stats()["level"], -1);
  EXPECT_EQ(Stats()["levels_completed"], 0);
}

}  // namespace
