// The chapter of restaurants in-process: winning the diner moves on to the pizzeria with its
// areas locked and money and upgrades kept; a restart resumes the restaurant as it was; after
// the seaside cafe the cycle comes back to the pizzeria afresh.
#include <string>
#include <vector>

#include "RestaurantSession.h"
#include "flow/ButtonHolding.h"
#include "guidance/FirstLoopGuide.h"
#include "guidance/SpendingHint.h"
#include "flow/LevelLoader.h"
#include "flow/LevelTitle.h"
#include "flow/StateMachineManager.h"
#include "flow/StateTransitionManager.h"
#include "platform/TextLabel.h"
#include "platform/ui/RectTransform.h"
#include "restaurant/Customer.h"
#include "catalog/Plate.h"
#include "restaurant/RestaurantCompletion.h"

namespace {

// Plays the chain of restaurants inside the test process and checks what carries over from one to
// the next. The helpers look up the loader, the areas and the flow state anew on each call,
// because a level change or restart replaces the live restaurant and leaves older pointers stale.
// A test starts the process, wins a restaurant either by paying its areas or by forcing the Win
// state, waits for the menu, and then compares areas, money, upgrades and stored preferences with
// what should have been kept or reset.
class Chapter : public RestaurantSession {
 protected:
  LevelLoader& loader() { return *scene().FindObjectOfType<LevelLoader>(); }
  std::string Live() { return LevelDisplayName(loader().lastLevelData.Get()); }
  // Compares the running state's name. With no runner, no current state, or a state that is not a
  // State, the answer is false, so StepUntil can poll it during a transition.
  bool InState(const char* name) {
    const StateTransitionManager* flow = StateTransitionManager::Instance();
    const StateMachineRunner* runner = flow->stateMachineManager->Runner();
    const IStateBehaviour* current = runner ? runner->CurrentState() : nullptr;
    const auto* state = dynamic_cast<const State*>(current);
    return state && state->GetName() == name;
  }
  // The live restaurant's areas (those waiting for destruction left out).
  std::vector<Area*> Areas() {
    std::vector<Area*> areas;
    scene().FindObjectsOfType<Area>(areas, true);
    return areas;
  }
  Area* AreaWithId(int id) {
    for (Area* a : Areas())
      if (a->ID == id) return a;
    return nullptr;
  }
  // Pays every locked area of the live restaurant in full, as its pay pads would.
  void OpenEveryArea() {
    // Paying the exact remainder unlocks an area, and those already open are skipped so that
    // nothing is paid twice.
    for (Area* a : Areas())
      if (!a->unlocked) a->SpendMoneyToUnlock(static_cast<float>(a->priceRemaining));
  }
  // Wins the live restaurant at once and moves on the way the win panel's button does.
  void MoveOn() {
    // Leaves the areas unpaid: the Win state is set directly, so callers can choose beforehand
    // which areas hold progress. A failed ASSERT in here ends only this helper, not the calling
    // test, which is why callers check Live() afterwards when they depend on the new restaurant.
    StateTransitionManager::Instance()->SetState(StateTransitionManager::States::InGame);  // from the menu
    Step();
    StateTransitionManager::Instance()->SetState(StateTransitionManager::States::Win);
    ASSERT_TRUE(InState("Win"));
    scene().Find("WinPanel/Card/Button")->GetComponent<ButtonHolding>()->onClickEvent.Invoke();
    ASSERT_TRUE(StepUntil([this] { return InState("Menu"); }, 3.f)) << "the transition back to the menu";
    Step(60);
  }
  // Checks that every area of the live restaurant but the free first one is locked at its
  // authored price.
  void ExpectAfresh(const char* where) {
    for (Area* a : Areas()) {
      SCOPED_TRACE(std::string(where) + " area " + std::to_string(a->ID));
      EXPECT_EQ(a->priceRemaining, a->unlockPrice);
      // A free area has price 0, so it must be open with 0 remaining. One priced at 500 must be
      // locked with 500 remaining.
      EXPECT_EQ(a->unlocked, a->unlockPrice <= 0);
    }
  }
};

TEST_F(Chapter, WinningTheDinerMovesOnToThePizzeriaLockedWithMoneyAndUpgradesKept) {
  StartProcess();
  PlugInput();
  ASSERT_EQ(Live(), "Little Diner");
  UpgradeData& tips = *eng::AssetLibrary::Find<UpgradeData>("TipsUpgrade");
  // Bought twice so that the level checked after the move is 2, which neither a reset nor a single
  // purchase would give.
  BuyLevel(tips);
  BuyLevel(tips);
  ASSERT_TRUE(FetchPlates(eng::AssetLibrary::Find<FoodPlateData>("Burger"))) << "plates in hand when the diner is won";
  AddMoney(1234.f);
  OpenEveryArea();
  RestaurantCompletion* completion = scene().FindObjectOfType<RestaurantCompletion>();
  ASSERT_NE(completion, nullptr);
  // One frame is enough for the completion to be noticed, but the Win state must still wait for
  // the celebration.
  Step();
  EXPECT_TRUE(completion->IsCompleted());
  EXPECT_TRUE(InState("InGame")) << "the celebration comes first";
  ASSERT_TRUE(StepUntil([this] { return InState("Win"); }, 4.f));
  Step(60);  // the panel fades in
  // The keys are collected now because the diner's areas are gone after the move, while their
  // stored values are checked at the end.
  const std::vector<std::string> dinerKeys = [this] {
    std::vector<std::string> keys;
    for (Area* a : Areas()) keys.push_back(a->PrefKey());
    return keys;
  }();

  Tap(ScreenCentre(*scene().Find("WinPanel/Card/Button")));
  ASSERT_TRUE(StepUntil([this] { return InState("Menu"); }, 3.f));
  Step(60);
  EXPECT_EQ(eng::Prefs::Main().GetInt("CurrentLevelID", -1), 1);
  EXPECT_EQ(Live(), "Pizzeria Bella");
  EXPECT_EQ(scene().Find("MenuScreen/RestaurantName")->GetComponent<eng::TextLabel>()->GetText(), "Restaurant 2");
  EXPECT_EQ(scene().Find("MenuScreen/TitleBack/Title")->GetComponent<eng::TextLabel>()->GetText(), "Pizzeria Bella");
  ExpectAfresh("pizzeria");
  // The loop in ExpectAfresh would pass on an empty list, so the number of areas is checked as
  // well.
  EXPECT_EQ(Areas().size(), 9u);
  for (Area* a : Areas()) EXPECT_EQ(a->pref_id_prefix, "Pizzeria") << "nothing of the diner is left";
  std::vector<Customer*> customers;
  scene().FindObjectsOfType<Customer>(customers);
  EXPECT_TRUE(customers.empty()) << customers.size() << " customers about behind the menu";
  EXPECT_FALSE(manager().enabled()) << "no arrivals behind the menu";
  EXPECT_EQ(avatar().currentFoodInHandCount, 0);
  std::vector<Plate*> plates;
  scene().FindObjectsOfType<Plate>(plates, true);
  const eng::GameObject* live = &loader().lastLevelData->levelInstance->gameObject();
  // Climbs from the plate until the parent is the live restaurant's root. If the climb runs out of
  // parents first, the plate belongs to no live restaurant, and the null parent fails the check.
  for (const Plate* plate : plates) {
    const eng::Transform* t = &plate->transform();
    while (t->parent() && &t->parent()->gameObject() != live) t = t->parent();
    EXPECT_NE(t->parent(), nullptr) << "a plate outside the live restaurant";
  }
  EXPECT_FLOAT_EQ(Money(), 1234.f);
  EXPECT_EQ(tips.currentLevel, 2);
  // The default of -1 tells a missing key from a stored one: each diner area must have an entry,
  // and it must hold 0.
  for (const std::string& key : dinerKeys) EXPECT_EQ(eng::Prefs::Main().GetInt(key, -1), 0) << key;
  // The diner had a manager of its own, so this makes sure that the instance now handed out sits
  // directly under the new level's root.
  EXPECT_EQ(&manager().gameObject().transform().parent()->gameObject(), &loader().lastLevelData->levelInstance->gameObject())
      << "the single-instance manager is the new restaurant's";
  EXPECT_EQ(FoodCounter::Instance()->pizzaOrderCountText.Get() != nullptr, true) << "a board with a pizza count";
}

TEST_F(Chapter, ARestartInThePizzeriaResumesThereWithTheStoredRemainder) {
  StartProcess();
  MoveOn();
  ASSERT_EQ(Live(), "Pizzeria Bella");
  Area* second = AreaWithId(2);
  ASSERT_NE(second, nullptr);
  // Copied before the restart, since second points into the first run's scene and must not be read
  // after it.
  const int price = second->unlockPrice;
  // A part payment: the area stays locked, and the remainder to be stored is the price less 500.
  second->SpendMoneyToUnlock(500.f);
  AddMoney(321.f);
  Step();

  StartProcess();  // a restart
  EXPECT_EQ(Live(), "Pizzeria Bella");
  ASSERT_NE(AreaWithId(2), nullptr);
  EXPECT_EQ(AreaWithId(2)->priceRemaining, price - 500);
  EXPECT_FALSE(AreaWithId(2)->unlocked);
  EXPECT_FLOAT_EQ(Money(), 321.f);
}

TEST_F(Chapter, AfterTheSeasideCafeTheCycleReentersThePizzeriaAfresh) {
  StartProcess();
  MoveOn();
  Area* second = AreaWithId(2);
  ASSERT_NE(second, nullptr);
  // Gives the first visit progress that could leak. If it survived the cycle, area 2 would come
  // back open with nothing remaining and ExpectAfresh would fail.
  second->SpendMoneyToUnlock(static_cast<float>(second->priceRemaining));  // paid on the first visit
  MoveOn();
  ASSERT_EQ(Live(), "Seaside Cafe");
  EXPECT_EQ(Areas().size(), 11u);
  ExpectAfresh("seaside");
  MoveOn();
  // The stored ID keeps counting past the last restaurant: 1 was the pizzeria, and 3 is the
  // pizzeria again. The diner, where the chapter began, is not part of the loop.
  EXPECT_EQ(eng::Prefs::Main().GetInt("CurrentLevelID", -1), 3);
  ASSERT_EQ(Live(), "Pizzeria Bella") << "the looped cycle starts again with the pizzeria";
  ExpectAfresh("pizzeria again");
  EXPECT_EQ(scene().Find("MenuScreen/RestaurantName")->GetComponent<eng::TextLabel>()->GetText(), "Restaurant 2");
  EXPECT_EQ(scene().Find("MenuScreen/TitleBack/Title")->GetComponent<eng::TextLabel>()->GetText(), "Pizzeria Bella");
}

TEST_F(Chapter, TheSpendingHintPointsIntoTheNewRestaurant) {
  // The guide's done flag is written and flushed before StartProcess, so that the process already
  // finds it in the preferences file when it starts.
  eng::Prefs::Main().OpenFile(prefsPath_);
  eng::Prefs::Main().SetInt(FirstLoopGuide::kDoneKey, 1);
  eng::Prefs::Main().FlushNow();
  StartProcess();
  MoveOn();
  StateTransitionManager::Instance()->SetState(StateTransitionManager::States::InGame);
  // Without money there would be no pad within reach to point at. The frames that follow give the
  // hint time to choose one.
  AddMoney(2000.f);
  Step(30);
  const SpendingHint* hint = scene().FindObjectOfType<SpendingHint>();
  ASSERT_NE(hint, nullptr);
  ASSERT_NE(hint->area(), nullptr) << "a pizzeria pay pad the money covers";
  // The prefix shows which restaurant the area belongs to, so a hint still holding one of the
  // diner's areas would fail here.
  EXPECT_EQ(hint->area()->pref_id_prefix, "Pizzeria");
}

}  // namespace
