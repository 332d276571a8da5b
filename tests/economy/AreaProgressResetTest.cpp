// Entering a restaurant afresh: its areas' stored remainders go, other progress stays.
#include "economy/AreaProgressReset.h"

#include "EconomyTestSupport.h"
#include "economy/Area.h"
#include "flow/FlowTypes.h"
#include "flow/LevelLoader.h"

namespace {

// The stored remainders are found by prefix and ID, so both restaurants can use IDs 1 and 2
// without sharing a key: the cafe's second area is Area_ResetCafe_2_Money_Remaining. A3 sits under
// the inactive "Back" so that a search which skips inactive objects would miss its key.
const char* kTemplates = R"([
  { "name": "ResetDiner", "components": [{"type": "Level"}],
    "children": [
      {"name": "A1", "components": [{"type": "Area", "pref_id_prefix": "ResetDiner", "ID": 1, "unlockPrice": 0}]},
      {"name": "A2", "components": [{"type": "Area", "pref_id_prefix": "ResetDiner", "ID": 2, "unlockPrice": 300}]}] },
  { "name": "ResetCafe", "components": [{"type": "Level"}],
    "children": [
      {"name": "A1", "components": [{"type": "Area", "pref_id_prefix": "ResetCafe", "ID": 1, "unlockPrice": 0}]},
      {"name": "A2", "components": [{"type": "Area", "pref_id_prefix": "ResetCafe", "ID": 2, "unlockPrice": 800}]},
      { "name": "Back", "active": false, "children": [
        {"name": "A3", "components": [{"type": "Area", "pref_id_prefix": "ResetCafe", "ID": 3, "unlockPrice": 50}]}] }] }])";

// N = 2; the looped cycle is the cafe alone.
const char* kAssets = R"({"assets": [
  {"type": "LevelData", "name": "ResetDinerLevel", "levelPrefab": "@ResetDiner", "isLooped": false},
  {"type": "LevelData", "name": "ResetCafeLevel", "levelPrefab": "@ResetCafe"},
  {"type": "ChapterData", "name": "ResetChapter", "subLevels": ["ResetDinerLevel", "ResetCafeLevel"]},
  {"type": "LevelsBank", "name": "ResetLevels", "chapters": ["ResetChapter"]}]})";

// The loader and the reset sit on one object and share one bank, so the level the loader moves to
// is the one whose areas the reset forgets.
class AreaProgressResetTest : public EconomyTest {
 protected:
  void SetUp() override {
    EconomyTest::SetUp();
    // The flow types come first because the texts loaded next name their components and assets by
    // type.
    RegisterFlowTypes(eng::Registry::Get());
    eng::Templates::LoadText(kTemplates, "reset_levels.json");
    eng::AssetLibrary::LoadText(kAssets, "reset_levels_assets.json");
    bank = eng::AssetLibrary::Find<LevelsBank>("ResetLevels");
    // Both components get their bank before FinishBuild, so neither finishes being built without
    // one.
    eng::GameObject* o = scene.CreateObjectForBuild("Levels", nullptr);
    loader = o->AddComponent<LevelLoader>();
    loader->levelsBank = bank;
    reset = o->AddComponent<AreaProgressReset>();
    reset->levelsBank = bank;
    scene.FinishBuild(*o);
  }
  // The live level's area of that ID.
  Area* LiveArea(int id) {
    std::vector<Area*> areas;
    loader->gameObject().GetComponentsInChildren<Area>(areas, true);
    // After a reload the previous level's areas can still hang under the loader until they are
    // destroyed, with the same IDs as the new ones; skipping them lets a test read the new level
    // without running a frame first.
    for (Area* a : areas)
      if (a->ID == id && !a->IsDestroyPending()) return a;
    return nullptr;
  }
  eng::Prefs& prefs = eng::Prefs::Main();
  LevelsBank* bank = nullptr;
  LevelLoader* loader = nullptr;
  AreaProgressReset* reset = nullptr;
};

// The counter starts at the diner and moves to the cafe before the reset runs. In the other order
// the diner's keys would be the ones removed.
TEST_F(AreaProgressResetTest, MovingOnForgetsOnlyTheNextRestaurantsAreas) {
  prefs.SetInt("Area_ResetDiner_2_Money_Remaining", 0);
  prefs.SetInt("Area_ResetCafe_1_Money_Remaining", 0);
  prefs.SetInt("Area_ResetCafe_2_Money_Remaining", 120);  // left over from an earlier visit
  prefs.SetInt("Area_ResetCafe_3_Money_Remaining", 0);
  prefs.SetFloat("valuemoney", 640.f);
  loader->IncrementLevelID();
  reset->ForgetCurrentLevelAreas();
  EXPECT_FALSE(prefs.HasKey("Area_ResetCafe_1_Money_Remaining"));
  EXPECT_FALSE(prefs.HasKey("Area_ResetCafe_2_Money_Remaining"));
  EXPECT_FALSE(prefs.HasKey("Area_ResetCafe_3_Money_Remaining")) << "areas under inactive objects count too";
  // The fallback of -1 tells a kept 0 from a key that is gone.
  EXPECT_EQ(prefs.GetInt("Area_ResetDiner_2_Money_Remaining", -1), 0) << "the restaurant left keeps its keys";
  EXPECT_FLOAT_EQ(prefs.GetFloat("valuemoney"), 640.f);

  loader->LoadLevel();
  ASSERT_NE(LiveArea(2), nullptr);
  // Had the key survived, the area would have come up at the old 120.
  EXPECT_EQ(LiveArea(2)->priceRemaining, 800) << "locked at its authored price";
  EXPECT_FALSE(LiveArea(2)->unlocked);
}

TEST_F(AreaProgressResetTest, ARestartResumesAndTheLoopedCycleStartsAfresh) {
  bank->SetCurrentLevelID(1);
  loader->LoadLevel();
  // 800 - 500 leaves 300, which is stored at once.
  LiveArea(2)->SpendMoneyToUnlock(500.f);
  EXPECT_EQ(prefs.GetInt("Area_ResetCafe_2_Money_Remaining"), 300);

  loader->LoadLevel();  // a restart in the middle of the cafe loads it again as it was
  Step();
  EXPECT_EQ(LiveArea(2)->priceRemaining, 300);

  loader->IncrementLevelID();  // counter 2: the looped cycle comes back to the cafe
  ASSERT_EQ(bank->GetCurrentSubLevel(), eng::AssetLibrary::Find<LevelData>("ResetCafeLevel"));
  // Without this step the load below would resume at 300, as the restart above did.
  reset->ForgetCurrentLevelAreas();
  loader->LoadLevel();
  EXPECT_EQ(LiveArea(2)->priceRemaining, 800);
}

}  // namespace
