// The guide after the first loop: a quiet hint at the cheapest pay pad the money covers, else
// at the shop when an upgrade is affordable, else nothing; and the first loop's shop step
// only while something there can be bought.
#include <gtest/gtest.h>

#include <functional>
#include <filesystem>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "RestaurantSession.h"
#include "economy/AreaUnlocker.h"
#include "guidance/FirstLoopGuide.h"
#include "guidance/PointerTargetsRuntimeRef.h"
#include "guidance/SpendingHint.h"

namespace {

class SpendingHintRun : public RestaurantSession {
 protected:
  // A new player: the preference file an earlier run of this test left is dropped first.
  void StartFresh() {
    EndProcess();
    std::filesystem::remove(prefsPath_);
    StartProcess();
  }
  void StartAfterTheFirstLoop() {
    StartProcess(false);
    eng::Prefs::Main().SetInt(FirstLoopGuide::kDoneKey, 1);
    EndProcess();
    StartProcess();
    Step(5);
  }
  static PointerTargetsRuntimeRef& Targets() { return *eng::AssetLibrary::Find<PointerTargetsRuntimeRef>("PointerTargets"); }
  // The names of the registered guide targets, in order.
  static std::vector<std::string> Shown() {
    std::vector<std::string> names;
    for (const eng::Ref<eng::GameObject>& t : Targets().currentTargets)
      if (t) names.push_back(t->GetName());
    return names;
  }
  Area* AreaWithId(int id) {
    std::vector<Area*> areas;
    scene().FindObjectsOfType<Area>(areas, true);
    for (Area* a : areas)
      if (a->ID == id) return a;
    return nullptr;
  }
  glm::vec3 PayPadTargetAt() { return scene().Find("Guidance/PayPadTarget")->transform().position(); }
  void SetMoney(float amount) {
    AddMoney(amount - Money());
    Step(2);
  }
};

// What the hint shows for the money held (the cheapest upgrade costs 120, the cheapest area
// 450, the next 1100), with empty hands and while carrying plates.
TEST_F(SpendingHintRun, ThePadTheMoneyCoversElseTheShopElseNothing) {
  StartAfterTheFirstLoop();
  struct Case {
    float money;
    bool carrying;
    std::vector<std::string> shown;
    int padArea;  // the area whose pad the marker stands on (0: none)
  };
  const Case cases[] = {
      {0.f, false, {}, 0},
      {100.f, false, {}, 0},
      {130.f, false, {"ShopTarget"}, 0},
      {449.f, false, {"ShopTarget"}, 0},
      {460.f, false, {"PayPadTarget"}, 2},
      {1500.f, false, {"PayPadTarget"}, 2},  // the cheapest of the two it covers
      {1500.f, true, {}, 0},                 // serving comes first
      {20.f, false, {}, 0},
  };
  for (const Case& c : cases) {
    SetMoney(c.money);
    if (c.carrying) {
      std::vector<FoodPickerSlot*> pads;
      scene().FindObjectsOfType<FoodPickerSlot>(pads);
      ASSERT_FALSE(pads.empty());
      ASSERT_TRUE(FetchPlates(pads.front()->myData.Get()));
      PlaceAvatar({0.f, 0.f, 4.f});
    }
    Step(3);
    EXPECT_EQ(Shown(), c.shown) << "money " << c.money << (c.carrying ? ", carrying" : "");
    if (c.padArea) {
      const AreaUnlocker* pad = AreaWithId(c.padArea)->unlockers.front().Get();
      EXPECT_LT(glm::distance(PayPadTargetAt(), pad->transform().position()), 0.01f) << "money " << c.money;
    }
    if (c.carrying) {
      // Serving (or dropping the plates) comes first; put them back by starting over.
      EndProcess();
      StartProcess();
      Step(5);
    }
  }
  // Once the 450 room is open, 1500 points at the next one.
  AreaWithId(2)->SpendMoneyToUnlock(450.f);
  SetMoney(1500.f);
  Step(3);
  EXPECT_EQ(Shown(), std::vector<std::string>{"PayPadTarget"});
  EXPECT_LT(glm::distance(PayPadTargetAt(), AreaWithId(3)->unlockers.front()->transform().position()), 0.01f);
  EXPECT_EQ(eng::Log::ErrorCount(), 0);
}

// After a restart the hint comes back with the stored money, but never over the menu.
TEST_F(SpendingHintRun, AfterARestartTheHintIsBackInPlayAndHiddenOnTheMenu) {
  StartAfterTheFirstLoop();
  SetMoney(460.f);
  Step(3);
  ASSERT_EQ(Shown(), std::vector<std::string>{"PayPadTarget"});
  EndProcess();
  StartProcess(false);  // the menu of a returning player
  eng::Prefs::Main().SetInt(OnboardManager::kTuto1Key, 1);
  eng::Prefs::Main().SetInt(OnboardManager::kTuto2Key, 1);
  Step(30);
  EXPECT_TRUE(Shown().empty()) << "nothing points over the menu";
  scene().FindObjectOfType<StateTransitionManager>()->SetState(StateTransitionManager::States::InGame);
  Step(5);
  EXPECT_EQ(Money(), 460.f);
  EXPECT_EQ(Shown(), std::vector<std::string>{"PayPadTarget"});
  SetMoney(0.f);
  Step(3);
  EXPECT_TRUE(Shown().empty());
}

// The first loop, played step by step: its shop step shows the shop only once an upgrade is
// affordable, at 60 and at 10 frames per second.
TEST_F(SpendingHintRun, TheFirstLoopsShopStepWaitsForSomethingToBuy) {
  for (const float dt : {1.f / 60.f, 0.1f}) {
    StartFresh();
    auto* guide = scene().FindObjectOfType<FirstLoopGuide>();
    ASSERT_NE(guide, nullptr);
    const auto run = [&](const std::function<bool()>& done, float seconds) {
      for (float t = 0.f; t < seconds; t += dt) {
        if (done()) return true;
        eng::Engine::Step(scene(), dt, false);
      }
      return done();
    };
    ASSERT_TRUE(run([&] { return guide->step() == FirstLoopGuide::Step::Fetch; }, 60.f));
    Table* table = nullptr;
    std::vector<Table*> tables;
    scene().FindObjectsOfType<Table>(tables);
    for (Table* t : tables)
      if (t->waitingForServe) table = t;
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(FetchPlates(table->customerWantedFood.Get()));
    PlaceAvatar(ServeSpot(*table));
    ASSERT_TRUE(run([&] { return guide->step() == FirstLoopGuide::Step::Collect; }, 10.f));
    ASSERT_TRUE(run([&] { return !ArmedNotes(*table->myBoomBillet).empty(); }, 60.f));
    ASSERT_TRUE(CollectNotes(*table->myBoomBillet));
    ASSERT_TRUE(run([&] { return guide->step() == FirstLoopGuide::Step::PayPad; }, 5.f)) << "dt " << dt;
    Area* first = AreaWithId(2);
    AddMoney(static_cast<float>(first->priceRemaining));
    PlaceAvatar(first->unlockers.front()->transform().position());
    ASSERT_TRUE(run([&] { return guide->step() == FirstLoopGuide::Step::Shop; }, 30.f))
        << "dt " << dt << ": step " << static_cast<int>(guide->step()) << ", area 2 still costs " << first->priceRemaining
        << ", money " << Money();
    PlaceAvatar({0.f, 0.f, 4.f});
    SetMoney(50.f);
    run([] { return false; }, 1.f);
    EXPECT_TRUE(Shown().empty()) << "dt " << dt << ": nothing to buy, no trip to the shop";
    SetMoney(130.f);
    run([] { return false; }, 0.5f);
    EXPECT_EQ(Shown(), std::vector<std::string>{"ShopTarget"}) << "dt " << dt;
    SetMoney(60.f);
    run([] { return false; }, 0.5f);
    EXPECT_TRUE(Shown().empty()) << "dt " << dt;
    EXPECT_EQ(guide->step(), FirstLoopGuide::Step::Shop);
    EndProcess();
  }
}

}  // namespace
