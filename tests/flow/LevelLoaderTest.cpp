// The level loader: one live instance, counter moves, and the development options' actions.
#include "flow/LevelLoader.h"

#include "FlowTestSupport.h"
#include "flow/DevOptions.h"
#include "flow/Level.h"
#include "flow/LevelsBank.h"
#include "flow/StateEventListener.h"
#include "platform/SceneLoader.h"

namespace flowtest {
namespace {

// Level templates are loaded before the assets that refer to them.
const char* kTemplates = R"([
  {"name": "L_a1", "components": [{"type": "Level"}], "children": [{"name": "Floor"}]},
  {"name": "L_a2", "components": [{"type": "Level"}]},
  {"name": "L_a3", "components": [{"type": "Level"}]},
  {"name": "L_b1", "components": [{"type": "Level"}]},
  {"name": "L_b2", "components": [{"type": "Level"}]}])";

// The counter runs through the chapters in order: 0 to 4 are a1, a2, a3, b1 and b2. Past the end
// only looped levels repeat, and a2 opts out, so 5 gives a1 and 6 gives a3.
const char* kAssets = R"({"assets": [
  {"type": "LevelData", "name": "a1", "levelPrefab": "@L_a1"},
  {"type": "LevelData", "name": "a2", "levelPrefab": "@L_a2", "isLooped": false},
  {"type": "LevelData", "name": "a3", "levelPrefab": "@L_a3"},
  {"type": "LevelData", "name": "b1", "levelPrefab": "@L_b1"},
  {"type": "LevelData", "name": "b2", "levelPrefab": "@L_b2"},
  {"type": "ChapterData", "name": "A", "subLevels": ["a1", "a2", "a3"]},
  {"type": "ChapterData", "name": "B", "subLevels": ["b1", "b2"]},
  {"type": "LevelsBank", "name": "Levels", "chapters": ["A", "B"]}]})";

class LevelLoaderTest : public FlowTest {
 protected:
  void SetUp() override {
    // The base resets the process state, so it has to run before any templates or assets are
    // loaded.
    FlowTest::SetUp();
    eng::Templates::LoadText(kTemplates, "levels.json");
    eng::AssetLibrary::LoadText(kAssets, "levels_assets.json");
    bank = eng::AssetLibrary::Find<LevelsBank>("Levels");
    // A fatal failure in SetUp makes the test framework skip the test body, so the tests can use
    // the bank unchecked.
    ASSERT_NE(bank, nullptr);
  }
  LevelLoader* Loader(int levelID = 0) {
    eng::GameObject* o = Prepared("Levels");
    auto* l = o->AddComponent<LevelLoader>();
    l->levelsBank = bank;
    l->levelID = levelID;
    // Creating the loader copies the stored counter into the bank, so the bank must be assigned
    // before the object is activated.
    o->SetActive(true);
    return l;
  }
  // The names of the live level instances under the loader (after the end of the frame).
  std::vector<std::string> LiveLevels(LevelLoader* loader) {
    Step();
    std::vector<Level*> levels;
    loader->gameObject().GetComponentsInChildren<Level>(levels);
    std::vector<std::string> names;
    for (Level* l : levels) names.push_back(l->gameObject().GetName());
    return names;
  }

  LevelsBank* bank = nullptr;
};

TEST_F(LevelLoaderTest, CreationRestoresTheCounterWithoutLoading) {
  // The preference is written before the loader exists because it is read on creation. Counter 3
  // is b1, the first level of the second chapter, hence chapter index 1.
  eng::Prefs::Main().SetInt("CurrentLevelID", 3);
  LevelLoader* loader = Loader();
  EXPECT_EQ(bank->CurrentChapterID(), 1);
  // Four of the five levels are looped: a1, a3, b1 and b2.
  EXPECT_EQ(bank->GetTotalLevelsCountLooped(), 4);
  EXPECT_TRUE(LiveLevels(loader).empty());
  EXPECT_EQ(loader->lastLevelData.Get(), nullptr);
}

TEST_F(LevelLoaderTest, LoadingTwiceLeavesExactlyOneInstance) {
  LevelLoader* loader = Loader();
  loader->LoadLevel();
  LevelData* a1 = eng::AssetLibrary::Find<LevelData>("a1");
  // Keeps its own reference to the first instance, because the second load makes a1 point to a new
  // one. The reference turns empty once its target is destroyed.
  const eng::Ref<Level> first = a1->levelInstance;
  ASSERT_TRUE(first);
  EXPECT_EQ(&first->transform().parent()->gameObject(), &loader->gameObject());
  EXPECT_NE(first->transform().Find("Floor"), nullptr) << "the template's children are copied";

  loader->LoadLevel();
  // LiveLevels steps a frame first, and the check on the first instance below relies on that step
  // to finish the destruction.
  EXPECT_EQ(LiveLevels(loader), std::vector<std::string>{"L_a1"});
  EXPECT_FALSE(first) << "the first instance is destroyed";
  EXPECT_TRUE(a1->levelInstance);
  EXPECT_EQ(loader->lastLevelData.Get(), a1);
}

TEST_F(LevelLoaderTest, CounterOperations) {
  struct Case {
    const char* what;
    int start;
    void (LevelLoader::*op)();
    int stored;
    std::vector<std::string> live;
  };
  // Every case starts from a stored counter. Going back from 3 gives 2, which is a3; going back
  // from 0 stores -1 and still shows a1. The increment and decrement cases move the counter but
  // leave no live level.
  const Case cases[] = {
      {"next", 0, &LevelLoader::NextLevel, 1, {"L_a2"}},
      {"next into the cycle", 4, &LevelLoader::NextLevel, 5, {"L_a1"}},
      {"next in the cycle skips a2", 5, &LevelLoader::NextLevel, 6, {"L_a3"}},
      {"previous", 3, &LevelLoader::PreviousLevel, 2, {"L_a3"}},
      {"previous below zero", 0, &LevelLoader::PreviousLevel, -1, {"L_a1"}},
      {"increment only", 2, &LevelLoader::IncrementLevelID, 3, {}},
      {"decrement only", 2, &LevelLoader::DecrementLevelID, 1, {}},
      {"set the authored level", 0, &LevelLoader::SetLevel, 4, {"L_b2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng::Prefs::Main().SetInt("CurrentLevelID", c.start);
    // The authored level 4 matters only to the SetLevel case, which ignores the stored counter;
    // the others move from the value written above.
    LevelLoader* loader = Loader(4);
    (loader->*c.op)();
    EXPECT_EQ(eng::Prefs::Main().GetInt("CurrentLevelID"), c.stored);
    // The preference and the bank must agree after each operation.
    EXPECT_EQ(bank->CurrentLevelID(), c.stored);
    EXPECT_EQ(LiveLevels(loader), c.live);
    // Level instances are children of the loader, so destroying it clears them before the next
    // case.
    scene.Destroy(&loader->gameObject());
    Step();
  }
}

TEST_F(LevelLoaderTest, DevelopmentOptionsDriveAnEnabledLoaderOnly) {
  DevOptions::Main().NextLevel();  // nobody subscribed: nothing happens
  LevelLoader* loader = Loader();
  DevOptions::Main().NextLevel();
  EXPECT_EQ(bank->CurrentLevelID(), 1);
  // The argument is an absolute counter and not a step: 3 selects b1 whatever was loaded before.
  DevOptions::Main().LoadLevel(3);
  EXPECT_EQ(bank->CurrentLevelID(), 3);
  EXPECT_EQ(LiveLevels(loader), std::vector<std::string>{"L_b1"});

  loader->SetEnabled(false);
  DevOptions::Main().NextLevel();
  DevOptions::Main().LoadLevel(0);
  EXPECT_EQ(bank->CurrentLevelID(), 3);
  loader->SetEnabled(true);
  // Enabling twice must not subscribe twice, or the next call would move the counter from 3 to 5
  // instead of 4.
  loader->SetEnabled(true);
  DevOptions::Main().NextLevel();
  EXPECT_EQ(bank->CurrentLevelID(), 4) << "subscribed once";
}

TEST_F(LevelLoaderTest, AuthoredActionsCallTheLoader) {
  eng::SceneLoader::LoadText(R"({"name": "t", "objects": [
      {"name": "Levels", "components": [{"type": "LevelLoader", "levelsBank": "Levels", "levelID": 2}]},
      {"name": "Button", "components": [{"type": "StateEventListener", "state": null,
         "onEnterState": [{"target": "Levels", "call": "LevelLoader.SetLevel"},
                          {"target": "Levels", "call": "LevelLoader.NextLevel"},
                          {"target": "Levels", "call": "LevelLoader.LoadLevel"}]}]}]})",
                             "scene.json", scene);
  auto* listener = scene.Find("Button")->GetComponent<StateEventListener>();
  ASSERT_NE(listener, nullptr);
  // The listener has no state and is used only as a carrier of actions, which run in the listed
  // order: SetLevel stores the authored 2, NextLevel moves to 3, and LoadLevel loads 3 again
  // without moving the counter.
  listener->onEnterState.Invoke();
  auto* loader = scene.Find("Levels")->GetComponent<LevelLoader>();
  EXPECT_EQ(bank->CurrentLevelID(), 3);
  // Two of the three actions replace a level loaded just before, yet only b1 may remain after the
  // frame.
  EXPECT_EQ(LiveLevels(loader), std::vector<std::string>{"L_b1"});
}

}  // namespace
}  // namespace flowtest
