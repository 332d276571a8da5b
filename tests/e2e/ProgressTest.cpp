// Progress across a restart of the game: an area's price paid in two sessions, and upgrade
// levels and money bought at the shop.
#include <fstream>
#include <string>

#include "GameRun.h"
#include "RestaurantSession.h"
#include "economy/AreaUnlocker.h"
#include "flow/UIBehaviourBase.h"
#include "platform/Json.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace {

class Progress : public RestaurantSession {
 protected:
  Area* AreaWithId(int id) {
    for (const eng::Ref<Area>& a : manager().areas)
      if (a && a->ID == id) return a.Get();
    return nullptr;
  }
  // Design events of that name sent in this process.
  static int EventsSent(const std::string& name) {
    int n = 0;
    for (const eng::DesignEventRecord& e : eng::Analytics::Recent())
      if (e.name == name && e.value == 0.f) ++n;
    return n;
  }
  // Lines of that event with value 0 in the analytics file beside the preferences.
  int EventsInFile(const std::string& name) const {
    std::ifstream in(eng::AnalyticsPathBeside(prefsPath_));
    int n = 0;
    for (std::string line; std::getline(in, line);) {
      const eng::Json e = eng::Json::parse(line, nullptr, false);
      if (!e.is_discarded() && e.value("event", "") == name && e.value("value", -1.f) == 0.f) ++n;
    }
    return n;
  }
};

TEST_F(Progress, AnAreaPaidHalfwayResumesAfterARestartAndOpensWithItsDesignEventWhenPaidInFull) {
  StartProcess();
  Area* area = nullptr;
  for (const eng::Ref<Area>& a : manager().areas)
    if (a && !a->unlocked && !a->isDecors && !a->unlockers.empty()) {
      area = a.Get();
      break;
    }
  ASSERT_NE(area, nullptr) << "a locked dining area with a pay pad";
  const int id = area->ID;
  const std::string key = area->PrefKey();
  const int price = area->unlockPrice;
  const int half = price / 2;
  const std::string unlockEvent = "Levels:Area:Unlock:Unlock_Area_" + std::to_string(id);
  ASSERT_EQ(area->priceRemaining, price);

  // Half the price in hand, on the pay pad: all of it goes in, and the area stays locked.
  AddMoney(static_cast<float>(half));
  const glm::vec3 padSpot = area->unlockers.front()->transform().position();
  PlaceAvatar(padSpot);
  ASSERT_TRUE(StepUntil([&] { return Money() == 0.f; }, 20.f));
  Step(30);
  EXPECT_EQ(area->priceRemaining, price - half);
  EXPECT_FALSE(area->unlocked);
  EXPECT_EQ(eng::Prefs::Main().GetInt(key, -1), price - half);
  EXPECT_EQ(area->unlockers.front()->text->GetText(), std::to_string(price - half));
  EXPECT_EQ(EventsSent(unlockEvent), 0);

  EndProcess();
  StartProcess();
  area = AreaWithId(id);
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->priceRemaining, price - half) << "resumes at the stored remainder";
  EXPECT_FALSE(area->unlocked);
  EXPECT_EQ(area->unlockers.front()->text->GetText(), std::to_string(price - half));
  EXPECT_EQ(Money(), 0.f);

  // The rest of the price: the area opens, sends its design event and seats a party.
  AddMoney(static_cast<float>(price - half));
  PlaceAvatar(padSpot);
  ASSERT_TRUE(StepUntil([&] { return area->unlocked; }, 20.f));
  EXPECT_EQ(area->priceRemaining, 0);
  EXPECT_EQ(Money(), 0.f);
  EXPECT_EQ(eng::Prefs::Main().GetInt(key, -1), 0);
  EXPECT_EQ(EventsSent(unlockEvent), static_cast<int>(area->unlockers.size()));
  Table& table = *TableOf(*area);
  EXPECT_TRUE(StepUntil([&] { return !table.IsSlotAvailable(); }, 2.f * manager().cooldown + 1.f))
      << "its table joins the arrival checks";
  EXPECT_EQ(Money(), 0.f) << "standing on the pad of an open area takes nothing";

  EndProcess();
  EXPECT_EQ(EventsInFile(unlockEvent), 1) << "written beside the preferences";
  StartProcess();
  area = AreaWithId(id);
  ASSERT_NE(area, nullptr);
  EXPECT_TRUE(area->unlocked) << "opens at load";
  Step(60);
  EXPECT_EQ(EventsSent(unlockEvent), 0) << "an area found open at load sends nothing";
  EndProcess();
  EXPECT_EQ(EventsInFile(unlockEvent), 1);
}

TEST_F(Progress, UpgradeLevelsAndMoneyBoughtAtTheShopSurviveARestart) {
  StartProcess();
  PlugInput();
  UpgradeData& plates = *avatar().maxMealData;
  UpgradeData& tips = *manager().tipsData;
  const float left = 37.5f;
  AddMoney(PriceAt(plates, 0) + PriceAt(plates, 1) + PriceAt(tips, 0) + left);

  // Into the shop's radius: the panel opens, and its buy buttons are tapped.
  UpgradeManager& shop = *UpgradeManager::Instance();
  PlaceAvatar(shop.transform().position());
  ASSERT_TRUE(StepUntil([&] { return shop.upgradeCanvas->canvas->enabled(); }, 1.f)) << "the shop panel opens";
  Step(30);  // the fade-in
  eng::GameObject& platesBuy = RowOf(&plates)->buyButton->gameObject();
  eng::GameObject& tipsBuy = RowOf(&tips)->buyButton->gameObject();
  Tap(ScreenCentre(platesBuy));
  Tap(ScreenCentre(platesBuy));
  Tap(ScreenCentre(tipsBuy));
  Tap(ScreenCentre(tipsBuy));  // short of the next tips level: nothing happens
  EXPECT_EQ(plates.currentLevel, 2);
  EXPECT_EQ(tips.currentLevel, 1);
  EXPECT_EQ(Money(), left);

  EndProcess();
  StartProcess();
  UpgradeData& platesAgain = *avatar().maxMealData;
  UpgradeData& tipsAgain = *manager().tipsData;
  EXPECT_EQ(platesAgain.currentLevel, 2);
  EXPECT_EQ(platesAgain.currentValue, ValueAt(platesAgain, 2));
  EXPECT_EQ(tipsAgain.currentLevel, 1);
  EXPECT_EQ(tipsAgain.currentValue, ValueAt(tipsAgain, 1));
  EXPECT_EQ(Money(), left);
  EXPECT_EQ(RowOf(&platesAgain)->currentLevelText->GetText(), "Level 3");
  EXPECT_EQ(RowOf(&tipsAgain)->currentLevelText->GetText(), "Level 2");
  // The restored capacity is what a pickup hands out.
  ASSERT_TRUE(FetchPlates(manager().foodBank->foodPlateDatas.front().Get()));
  EXPECT_EQ(static_cast<float>(avatar().currentFoodInHandCount), ValueAt(platesAgain, 2));
  const std::string platesName = platesAgain.GetName();
  const std::string tipsName = tipsAgain.GetName();

  // The game started as a process on the same preference file reads the same progress.
  SKIP_WITHOUT_EXECUTABLE();
  EndProcess();
  const GameRun run = RunGame("--headless --frames 3 --stats - --prefs " + prefsPath_);
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.stats["money"].get<double>(), left);
  EXPECT_EQ(run.stats["upgrade_levels"][platesName], 2);
  EXPECT_EQ(run.stats["upgrade_levels"][tipsName], 1);
}

}  // namespace
