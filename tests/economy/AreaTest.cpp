// Dining areas: the stored remaining price, the lock state at load, paying, the table choice.
#include "economy/Area.h"

#include <string>

#include "EconomyTestSupport.h"
#include "economy/AreaUnlocker.h"
#include "platform/SceneLoader.h"
#include "platform/TextLabel.h"
#include "platform/physics/BoxCollider.h"
#include "restaurant/Table.h"
#include "restaurant/TableSlot.h"

namespace {

// Handles to the parts of one pad that the checks read. The scene holds the objects, so after
// scene.Clear() the handles are stale until Make fills them again.
struct Pad {
  AreaUnlocker* unlocker = nullptr;
  eng::TextLabel* label = nullptr;
  eng::BoxCollider* trigger = nullptr;
  eng::GameObject* unlockedLook = nullptr;
  eng::GameObject* lockedLook = nullptr;
};

// An area "Hall" 2 with two pads and both tables under it, built inactive and then created.
class AreaTest : public EconomyTest {
 protected:
  // The seats are children of the table and are also listed in mySlots, in order, so index 3 is
  // the last seat of a table of four.
  Table* MakeTable(eng::GameObject* parent, const char* name, int seats) {
    eng::GameObject* o = scene.CreateObject(name, &parent->transform());
    Table* t = o->AddComponent<Table>();
    for (int i = 0; i < seats; ++i)
      t->mySlots.push_back(scene.CreateObject("Seat", &o->transform())->AddComponent<TableSlot>());
    return t;
  }
  // Make sets the money before it calls this, because the pad takes the pointer as it is at that
  // moment.
  Pad MakePad(eng::GameObject* parent) {
    Pad p;
    eng::GameObject* o = scene.CreateObject("Pad", &parent->transform());
    p.trigger = o->AddComponent<eng::BoxCollider>();
    p.trigger->isTrigger = true;
    p.unlocker = o->AddComponent<AreaUnlocker>();
    p.label = scene.CreateObject("Price", &o->transform())->AddComponent<eng::TextLabel>();
    p.unlockedLook = scene.CreateObject("Open", &o->transform());
    p.lockedLook = scene.CreateObject("Closed", &o->transform());
    p.unlocker->text = p.label;
    p.unlocker->unlockedGO.push_back(p.unlockedLook);
    p.unlocker->lockedGO.push_back(p.lockedLook);
    p.unlocker->moneyData = money;
    return p;
  }
  // Builds the area; `configure` sets its fields before its creation runs.
  template <class F>
  Area* Make(F configure) {
    money = Money(0.f);
    eng::GameObject* o = scene.CreateObject("Hall2");
    // The area reads its prefix, ID and price and settles its lock state when it is created.
    // Keeping the object inactive holds that back until the fields, tables and pads are in place;
    // otherwise it would store a price under the wrong key.
    o->SetActive(false);
    area = o->AddComponent<Area>();
    area->pref_id_prefix = "Hall";
    area->ID = 2;
    two = MakeTable(o, "TwoSeats", 2);
    four = MakeTable(o, "FourSeats", 4);
    area->twoSimpleTable = two;
    area->fourSimpleTable = four;
    pads[0] = MakePad(o);
    pads[1] = MakePad(o);
    area->unlockers = {pads[0].unlocker, pads[1].unlocker};
    // Running last, the callback can override what was set above, such as the ID, and can add
    // listeners that hear events raised during creation.
    configure(*area);
    o->SetActive(true);
    return area;
  }
  Area* Make() {
    return Make([](Area&) {});
  }
  // The fallback lies outside the values the tests store, negative remainders such as -11
  // included, so a missing key cannot pass for a real one. The key is fixed to ID 2; a test that
  // changes the ID has to read its own key.
  int Stored() const { return eng::Prefs::Main().GetInt("Area_Hall_2_Money_Remaining", -99999); }

  MoneyData* money = nullptr;
  Area* area = nullptr;
  Table* two = nullptr;
  Table* four = nullptr;
  Pad pads[2];
};

TEST_F(AreaTest, FirstRunStoresTheFullPriceAndShowsItOnEveryPad) {
  Make();
  EXPECT_EQ(area->PrefKey(), "Area_Hall_2_Money_Remaining");
  EXPECT_EQ(Stored(), 1000);
  EXPECT_EQ(area->priceRemaining, 1000);
  EXPECT_FALSE(area->unlocked);
  for (const Pad& p : pads) {
    EXPECT_EQ(p.label->GetText(), "1000");
    EXPECT_FALSE(p.unlockedLook->activeSelf());
    EXPECT_TRUE(p.lockedLook->activeSelf()) << "the locked look stays as authored";
    EXPECT_TRUE(p.trigger->enabled());
  }
}

TEST_F(AreaTest, TheStoredRemainderDecidesTheStateAtLoad) {
  // With stored false no key is written, storedValue is ignored and unlockPrice decides the
  // remainder.
  struct Case {
    bool stored;
    int storedValue;
    int unlockPrice;
    int remaining;
    bool unlocked;
  };
  // Zero or less means open, whether it comes from the key or from the price. A negative remainder
  // is kept as it is: a stored -11 loads as -11, not 0, and the pads show "-11".
  const Case cases[] = {
      {true, 400, 1000, 400, false},
      {true, 0, 1000, 0, true},
      {true, -11, 1000, -11, true},
      {false, 0, 0, 0, true},
      {false, 0, -5, -5, true},
  };
  for (const Case& c : cases) {
    // Loading an area writes its key, so the preferences must start empty in each round. Otherwise
    // the fourth row, which expects no key, would find the -11 of the third.
    eng::Prefs::Main().OpenInMemory();
    eng::Analytics::ResetForTests();
    if (c.stored) eng::Prefs::Main().SetInt("Area_Hall_2_Money_Remaining", c.storedValue);
    int openedEvents = 0;
    Make([&](Area& a) {
      a.unlockPrice = c.unlockPrice;
      // Added before the area is created, so an opening event raised while loading would be
      // counted.
      a.onUnlocked.AddListener([&] { ++openedEvents; });
    });
    SCOPED_TRACE(c.remaining);
    EXPECT_EQ(area->priceRemaining, c.remaining);
    EXPECT_EQ(Stored(), c.remaining);
    EXPECT_EQ(area->unlocked, c.unlocked);
    for (const Pad& p : pads) {
      EXPECT_EQ(p.label->GetText(), std::to_string(c.remaining));
      EXPECT_EQ(p.unlockedLook->activeSelf(), c.unlocked);
      EXPECT_EQ(p.lockedLook->activeSelf(), !c.unlocked);
      EXPECT_EQ(p.trigger->enabled(), !c.unlocked);
    }
    EXPECT_TRUE(eng::Analytics::Recent().empty()) << "an area found open sends nothing";
    EXPECT_EQ(openedEvents, 0) << "nor raises its opening event";
    scene.Clear();
  }
}

TEST_F(AreaTest, PayingLowersStoresAndAnnouncesTheRemainder) {
  Make();
  // Only whole units count: 400.9 pays 400 and leaves 600. The result is false because the area is
  // still locked.
  EXPECT_FALSE(area->SpendMoneyToUnlock(400.9f));
  EXPECT_EQ(area->priceRemaining, 600);
  EXPECT_EQ(Stored(), 600);
  EXPECT_EQ(pads[1].label->GetText(), "600");
  EXPECT_FALSE(area->unlocked);
}

TEST_F(AreaTest, TheStepThatReachesZeroOpensTheAreaLive) {
  eng::Prefs::Main().SetInt("Area_Hall_2_Money_Remaining", 3);
  Make([](Area& a) { a.ID = 7; });
  // A different ID names a different key: this area starts at its full price.
  ASSERT_EQ(area->priceRemaining, 1000);
  // Sets the field alone, without storing it; the key for ID 7 is brought up to date by the
  // payment below.
  area->priceRemaining = 3;
  int openedEvents = 0;
  area->onUnlocked.AddListener([&] { ++openedEvents; });
  // The area does not cap a payment at what is left: 3 - 14 gives -11, which is also stored. True
  // reports that this payment opened it.
  EXPECT_TRUE(area->SpendMoneyToUnlock(14.f));
  EXPECT_EQ(openedEvents, 1);
  EXPECT_EQ(area->priceRemaining, -11);
  EXPECT_EQ(eng::Prefs::Main().GetInt("Area_Hall_7_Money_Remaining"), -11);
  EXPECT_TRUE(area->unlocked);
  const auto& events = eng::Analytics::Recent();
  ASSERT_EQ(events.size(), 2u) << "one design event per pad";
  for (const auto& e : events) {
    EXPECT_EQ(e.name, "Levels:Area:Unlock:Unlock_Area_7");
    EXPECT_EQ(e.value, 0.f);
  }
  for (const Pad& p : pads) {
    EXPECT_FALSE(p.trigger->enabled());
    EXPECT_TRUE(p.unlockedLook->activeSelf());
    EXPECT_FALSE(p.lockedLook->activeSelf());
  }
}

// The chosen table is shown and the other hidden, except in a decor area, where both stay active
// while the type still decides which one is offered.
TEST_F(AreaTest, TheTableTypeChoosesTheTableThatIsShownAndOffered) {
  struct Case {
    Area::TableType type;
    bool decor;
    bool twoActive, fourActive;
  };
  const Case cases[] = {
      {Area::TableType::TWO_SIMPLE, false, true, false},
      {Area::TableType::FOUR_SIMPLE, false, false, true},
      {Area::TableType::FOUR_SIMPLE, true, true, true},  // a decor area leaves its objects alone
  };
  for (const Case& c : cases) {
    Make([&](Area& a) {
      a.tableTypeC = c.type;
      a.isDecors = c.decor;
    });
    EXPECT_EQ(two->gameObject().activeSelf(), c.twoActive);
    EXPECT_EQ(four->gameObject().activeSelf(), c.fourActive);
    EXPECT_TRUE(area->IsTableAvailable());
    Table* offered = c.type == Area::TableType::TWO_SIMPLE ? two : four;
    // Asking for the table also leaves it in currentUsedTable, checked next.
    EXPECT_EQ(area->GetNextTable(), offered);
    EXPECT_EQ(area->currentUsedTable.Get(), offered);
    scene.Clear();
  }
}

TEST_F(AreaTest, ATableWithASeatTakenIsNotOfferedAndTheLastOfferStands) {
  Make([](Area& a) { a.tableTypeC = Area::TableType::FOUR_SIMPLE; });
  ASSERT_TRUE(area->IsTableAvailable());
  // Called for its side effect: it takes the last of the four seats, and one taken seat is enough
  // to make the whole table unavailable.
  four->GetSlotAtIndex(3);
  EXPECT_FALSE(area->IsTableAvailable());
  // The table comes back even though it is not available, so the result says nothing about free
  // seats; a caller has to ask IsTableAvailable first.
  EXPECT_EQ(area->GetNextTable(), four);
  area->fourSimpleTable = nullptr;
  EXPECT_FALSE(area->IsTableAvailable()) << "no table of that type";
  EXPECT_EQ(area->GetAreaID(), 2);
}

TEST_F(AreaTest, ASceneAuthorsAreasByTheirFieldNames) {
  // Called for the asset it sets up: the pad in the text below refers to "Money" by name, so it
  // has to exist before the scene is loaded.
  Money(0.f);
  eng::SceneLoader::LoadText(R"({"name": "areas", "objects": [
      {"name": "Terrace", "components": [{"type": "Area", "tableTypeC": "FOUR_SIMPLE", "pref_id_prefix": "Main",
        "ID": 3, "unlockPrice": 250, "unlockers": ["Terrace/Pad"], "twoSimpleTable": "Terrace/Two",
        "fourSimpleTable": "Terrace/Four"}],
       "children": [
         {"name": "Two", "components": [{"type": "Table"}]},
         {"name": "Four", "components": [{"type": "Table"}]},
         {"name": "Pad", "components": [{"type": "BoxCollider", "isTrigger": true},
           {"type": "AreaUnlocker", "moneyData": "Money", "text": "Terrace/Pad/Price", "detectionRadius": 8}],
          "children": [{"name": "Price", "components": [{"type": "TextLabel"}]}]}]}]})",
                             "areas.json", scene);
  auto* terrace = scene.Find("Terrace")->GetComponent<Area>();
  ASSERT_NE(terrace, nullptr);
  EXPECT_EQ(terrace->PrefKey(), "Area_Main_3_Money_Remaining");
  // Nothing was stored for this area, so loading the scene wrote the authored price under its key.
  EXPECT_EQ(eng::Prefs::Main().GetInt(terrace->PrefKey()), 250);
  EXPECT_EQ(scene.Find("Terrace/Pad/Price")->GetComponent<eng::TextLabel>()->GetText(), "250");
  EXPECT_FALSE(scene.Find("Terrace/Two")->activeSelf());
  EXPECT_TRUE(scene.Find("Terrace/Four")->activeSelf());
  EXPECT_EQ(scene.Find("Terrace/Pad")->GetComponent<AreaUnlocker>()->detectionRadius, 8.f);
}

}  // namespace
