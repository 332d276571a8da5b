// Level names and numbers: the title on a template's root, the authored order, the menu label.
#include "flow/LevelTitle.h"

#include "FlowTestSupport.h"
#include "flow/LevelTitleLabel.h"
#include "platform/TextLabel.h"

namespace flowtest {
namespace {

// Only the first two roots carry a LevelTitle. L_street has none, so a level that uses it must
// take its name from the LevelData asset.
const char* kTemplates = R"([
  {"name": "L_diner", "components": [{"type": "Level"}, {"type": "LevelTitle", "title": "Sunny Diner"}]},
  {"name": "L_pizza", "components": [{"type": "Level"}, {"type": "LevelTitle", "title": "Pizzeria Bella"}]},
  {"name": "L_street", "components": [{"type": "Level"}]}])";

// Chapter A = [diner (not looped), pizza], chapter B = [street]: N = 3, looped = [pizza, street].
const char* kAssets = R"({"assets": [
  {"type": "LevelData", "name": "Diner", "levelPrefab": "@L_diner", "isLooped": false},
  {"type": "LevelData", "name": "Pizza", "levelPrefab": "@L_pizza"},
  {"type": "LevelData", "name": "Street", "levelPrefab": "@L_street"},
  {"type": "LevelData", "name": "Stray", "levelPrefab": "@L_street"},
  {"type": "ChapterData", "name": "A", "subLevels": ["Diner", "Pizza"]},
  {"type": "ChapterData", "name": "B", "subLevels": ["Street"]},
  {"type": "LevelsBank", "name": "TitledLevels", "chapters": ["A", "B"]}]})";

// Each test gets its own bank, found by name after the texts are loaded and already initialised,
// so the tests only move the counter or read names.
class LevelTitleTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    eng::Templates::LoadText(kTemplates, "titled_levels.json");
    eng::AssetLibrary::LoadText(kAssets, "titled_levels_assets.json");
    bank = eng::AssetLibrary::Find<LevelsBank>("TitledLevels");
    // A fatal assertion in SetUp keeps the test body from running, so the tests can dereference
    // bank without checking it.
    ASSERT_NE(bank, nullptr);
    bank->Init();
  }
  LevelData* Data(const char* name) { return eng::AssetLibrary::Find<LevelData>(name); }
  LevelsBank* bank = nullptr;
};

// Diner's template has a title, which wins over the asset name "Diner". Street's template has
// none, so the asset name is used. A null level gives an empty string.
TEST_F(LevelTitleTest, NamesComeFromTheTemplateRootElseTheAsset) {
  EXPECT_EQ(LevelDisplayName(Data("Diner")), "Sunny Diner");
  EXPECT_EQ(LevelDisplayName(Data("Street")), "Street");
  EXPECT_EQ(LevelDisplayName(nullptr), "");
}

// Numbers start at 1 and run on across chapters: Street opens chapter B but is number 3. Stray
// shares Street's prefab and still gets 0, so the match is on the level asset and not on its
// template.
TEST_F(LevelTitleTest, NumbersCountTheAuthoredOrderAcrossChapters) {
  EXPECT_EQ(AuthoredLevelNumber(*bank, Data("Diner")), 1);
  EXPECT_EQ(AuthoredLevelNumber(*bank, Data("Pizza")), 2);
  EXPECT_EQ(AuthoredLevelNumber(*bank, Data("Street")), 3);
  EXPECT_EQ(AuthoredLevelNumber(*bank, Data("Stray")), 0) << "a level in no chapter has no number";
}

// With N = 3 and two looped levels, counter 3 gives looped index (3 - 3) % 2 = 0, Pizza; 4 gives
// Street; 5 gives Pizza again. The number shown stays the authored one, so Pizza reads 2 on each
// pass.
TEST_F(LevelTitleTest, TheLabelFollowsTheCounterIntoTheLoopedCycle) {
  eng::GameObject* o = Prepared("Menu");
  auto* text = o->AddComponent<eng::TextLabel>();
  auto* label = o->AddComponent<LevelTitleLabel>();
  label->levelsBank = bank;
  label->label = text;
  // The bank and the text are assigned before activation, because the label is expected to be
  // filled in as soon as the object becomes active, with no frame in between.
  o->SetActive(true);
  EXPECT_EQ(text->GetText(), "Restaurant 1: Sunny Diner");

  // Counter -> expected label: the looped cycle keeps each level's first-pass number.
  const std::pair<int, const char*> cases[] = {
      {1, "Restaurant 2: Pizzeria Bella"}, {2, "Restaurant 3: Street"}, {3, "Restaurant 2: Pizzeria Bella"},
      {4, "Restaurant 3: Street"},         {5, "Restaurant 2: Pizzeria Bella"}};
  for (const auto& [counter, expected] : cases) {
    bank->SetCurrentLevelID(counter);
    // A counter change is expected on the label only once a frame has run.
    Step();
    EXPECT_EQ(text->GetText(), expected) << "counter " << counter;
  }
}

// Two labels on one object each write to their own TextLabel. With an empty prefix and no number
// only the name is left; with no name the text ends after the number, without the colon.
TEST_F(LevelTitleTest, ATitleShowsTheNameAloneAndALineTheNumberAlone) {
  eng::GameObject* o = Prepared("Menu");
  auto* titleText = o->AddComponent<eng::TextLabel>();
  auto* title = o->AddComponent<LevelTitleLabel>();
  title->levelsBank = bank;
  title->label = titleText;
  title->prefix = "";
  title->showNumber = false;
  auto* lineText = o->AddComponent<eng::TextLabel>();
  auto* line = o->AddComponent<LevelTitleLabel>();
  line->levelsBank = bank;
  line->label = lineText;
  line->showName = false;
  o->SetActive(true);
  EXPECT_EQ(titleText->GetText(), "Sunny Diner");
  EXPECT_EQ(lineText->GetText(), "Restaurant 1");
  bank->SetCurrentLevelID(1);
  Step();
  EXPECT_EQ(titleText->GetText(), "Pizzeria Bella");
  EXPECT_EQ(lineText->GetText(), "Restaurant 2");
}

}  // namespace
}  // namespace flowtest
