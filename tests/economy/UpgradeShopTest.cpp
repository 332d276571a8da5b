// The upgrade shop: rows, buying, the buy indicator that follows the money, and the panel.
#include <string>

#include "EconomyTestSupport.h"
#include "economy/MoneyManager.h"
#include "economy/UpgradeManager.h"
#include "economy/UpgradeSlot.h"
#include "flow/UIBehaviourBase.h"
#include "platform/Image.h"
#include "platform/TextLabel.h"
#include "platform/ui/Canvas.h"

namespace {

// Three different colors, so the color of a buy button alone tells which state the slot chose.
constexpr glm::vec4 kNotEnough{1, 0, 0, 1};
constexpr glm::vec4 kEnough{0, 1, 0, 1};
constexpr glm::vec4 kMax{0, 0, 1, 1};

// Bare pointers into one shop row. The scene owns the objects, so a Row must be dropped once the
// scene is cleared.
struct Row {
  UpgradeSlot* slot = nullptr;
  UpgradeData* track = nullptr;
  eng::TextLabel *level = nullptr, *title = nullptr, *description = nullptr, *price = nullptr;
  eng::Image* button = nullptr;
};

// A shop at the origin with its panel and indicator, the money store, and the avatar far away.
class UpgradeShopTest : public EconomyTest {
 protected:
  void SetUp() override {
    EconomyTest::SetUp();
    money = Money(0.f);
  }

  eng::TextLabel* Label(eng::GameObject* parent, const char* name) {
    return scene.CreateObject(name, &parent->transform())->AddComponent<eng::TextLabel>();
  }

  // A track named `name` (stored at `level`) with the default curve and top level `maxLevel`.
  Row MakeRow(eng::GameObject* rows, const std::string& name, int level, int maxLevel) {
    Row r;
    r.track = eng::AssetLibrary::Create<UpgradeData>(name);
    r.track->upgrade_pref_name = name;
    r.track->upgrade_title = name + " title";
    r.track->upgrade_icon = "burger";
    r.track->suffixForValue = "%";
    r.track->maxLevel = maxLevel;
    // Level 0 writes nothing, which is the state of a new player. The key is built from the
    // track's preference name, so `upgrade_pref_name` and this string have to agree.
    if (level > 0) eng::Prefs::Main().SetInt("Upgrade_" + name, level);
    // `Open` passes a parent that is still inactive, so the slot gets its track, labels and colors
    // before it comes up.
    eng::GameObject* o = scene.CreateObject(name, &rows->transform());
    r.slot = o->AddComponent<UpgradeSlot>();
    r.slot->myUpgradeData = r.track;
    r.slot->iconIMG = o->AddComponent<eng::Image>();
    r.level = Label(o, "Level");
    r.title = Label(o, "Title");
    r.description = Label(o, "Description");
    r.price = Label(o, "Price");
    r.button = scene.CreateObject("Buy", &o->transform())->AddComponent<eng::Image>();
    r.slot->currentLevelText = r.level;
    r.slot->slotTitle = r.title;
    r.slot->slotDescription = r.description;
    r.slot->currentSlotPrice = r.price;
    r.slot->buyButton = r.button;
    r.slot->notEnoughColor = kNotEnough;
    r.slot->enoughColor = kEnough;
    r.slot->maxColor = kMax;
    return r;
  }

  struct TrackDef {
    const char* name;
    int level;
    int maxLevel = 30;
  };
  // The shop with one row per track, the stored balance loaded by the first frame.
  void Open(float balance, std::initializer_list<TrackDef> tracks) {
    // Stored before the manager exists, because the first frame at the end loads the balance from
    // here.
    eng::Prefs::Main().SetFloat("valuemoney", balance);
    // Keeps an avatar that is already there. After clearing the scene a test must set the pointer
    // to null, or the destroyed avatar would be used again.
    if (!avatar) avatar = Avatar({100, 0, 0});
    eng::GameObject* hud = scene.CreateObject("Hud");
    MoneyManager* manager = hud->AddComponent<MoneyManager>();
    manager->moneyData = money;

    eng::GameObject* panelObject = scene.CreateObject("ShopPanel");
    panelObject->SetActive(false);
    canvas = panelObject->AddComponent<eng::Canvas>();
    panel = panelObject->AddComponent<UIBehaviourBase>();
    panelObject->SetActive(true);

    indicator = scene.CreateObject("CanBuy");
    indicator->SetActive(false);

    eng::GameObject* shopObject = scene.CreateObject("Shop");
    // Inactive until every row is in `myUpgradeSlots`, so the shop starts with its full list,
    // panel and indicator.
    shopObject->SetActive(false);
    shop = shopObject->AddComponent<UpgradeManager>();
    shop->canBuyGO = indicator;
    shop->upgradeCanvas = panel;
    for (const TrackDef& t : tracks) {
      rows.push_back(MakeRow(shopObject, t.name, t.level, t.maxLevel));
      shop->myUpgradeSlots.push_back(rows.back().slot);
    }
    shopObject->SetActive(true);
    Step();
  }

  // The avatar walks up to the shop, which refreshes the rows and opens the panel.
  void Visit() {
    // One unit from the shop at the origin, well within its reach of 5.
    avatar->transform().SetPosition({1, 0, 0});
    Step();
  }

  MoneyData* money = nullptr;
  Player* avatar = nullptr;
  UpgradeManager* shop = nullptr;
  UIBehaviourBase* panel = nullptr;
  eng::Canvas* canvas = nullptr;
  eng::GameObject* indicator = nullptr;
  std::vector<Row> rows;
};

TEST_F(UpgradeShopTest, ANewPlayerSeesLevelOneAtTheBasePrice) {
  Open(0.f, {{"eat", 0}, {"tips", 0}});
  for (const Row& r : rows) {
    // The shown level is the stored one plus one, so level 0 reads "Level 1".
    EXPECT_EQ(r.level->GetText(), "Level 1");
    EXPECT_EQ(r.price->GetText(), "100");
    EXPECT_EQ(r.title->GetText(), r.track->upgrade_title);
    EXPECT_EQ(r.description->GetText(), "Increase from 1% to 2%.");
    EXPECT_EQ(r.slot->iconIMG->sprite, "burger");
    EXPECT_EQ(r.button->color, kNotEnough);
  }
  EXPECT_FALSE(indicator->activeSelf());
}

TEST_F(UpgradeShopTest, BuyingTheLastAffordableLevelSpendsItAllAndHidesTheIndicator) {
  // In these tests the price is 100 + 10 x level x level: 110 at level 1, 140 at level 2, 190 at
  // level 3. A balance of 110 covers exactly one purchase.
  Open(110.f, {{"eat", 1}});
  Visit();
  const Row& r = rows[0];
  EXPECT_EQ(r.price->GetText(), "110");
  EXPECT_EQ(r.button->color, kEnough);
  EXPECT_TRUE(shop->isOpen);
  EXPECT_TRUE(indicator->activeSelf());

  r.slot->UpgradeByMoney();
  EXPECT_EQ(money->Value(), 0.f);
  EXPECT_EQ(r.track->currentLevel, 2);
  EXPECT_EQ(eng::Prefs::Main().GetInt("Upgrade_eat"), 2);
  // The purchase refreshes the row at once: stored level 2 is shown as 3, and the price is the one
  // of the next step.
  EXPECT_EQ(r.level->GetText(), "Level 3");
  EXPECT_EQ(r.price->GetText(), "140");
  EXPECT_EQ(r.button->color, kNotEnough);
  // The flag drops immediately, while the indicator object is switched off only after its pop-out
  // has played. Hence the 20 frames before the next check.
  EXPECT_FALSE(shop->isOpen);
  Step(20);
  EXPECT_FALSE(indicator->activeSelf()) << "popped out";
}

TEST_F(UpgradeShopTest, TheIndicatorFollowsTheRaisedPriceRightAfterAPurchase) {
  // 300 buys level 2 at 140; the 160 left is short of the next price, 190.
  Open(300.f, {{"eat", 2}});
  // There was no visit: loading the balance at the start is enough to open the indicator.
  ASSERT_TRUE(shop->isOpen);
  rows[0].slot->UpgradeByMoney();
  EXPECT_EQ(money->Value(), 160.f);
  // 160 would still have covered the old price of 140. The check therefore has to use the raised
  // price, not the one before the purchase.
  EXPECT_FALSE(shop->isOpen);
  Step(20);
  EXPECT_FALSE(indicator->activeSelf());
}

TEST_F(UpgradeShopTest, PricesFromAThousandReadInThousandsButAreComparedInFull) {
  struct Case {
    float balance;
    glm::vec4 color;
  };
  // Both balances see the same text "1.1k", but 1099 is one short. Comparing with the shortened
  // text or a rounded price would miss that.
  for (const Case c : {Case{1099.f, kNotEnough}, Case{1100.f, kEnough}}) {
    Open(c.balance, {{"tips", 10}});  // 100 + 10 x 10 x 10 = 1100
    Visit();
    EXPECT_EQ(rows[0].price->GetText(), "1.1k");
    EXPECT_EQ(rows[0].button->color, c.color) << c.balance;
    EXPECT_EQ(rows[0].slot->isBuyable(), c.balance >= 1100.f);
    scene.Clear();
    // The rows and the avatar went with the scene, so both are dropped here before the next `Open`
    // builds new ones.
    rows.clear();
    avatar = nullptr;
  }
}

TEST_F(UpgradeShopTest, ATrackAtItsTopLevelSellsNothing) {
  // The balance is ample, so nothing but the top level can be what blocks the sale.
  Open(10000.f, {{"magnet", 5, 5}});
  Visit();
  const Row& r = rows[0];
  EXPECT_EQ(r.price->GetText(), "Max");
  EXPECT_EQ(r.description->GetText(), "Max Level Reached  Congrats !");
  EXPECT_EQ(r.level->GetText(), "Level 6");
  EXPECT_EQ(r.button->color, kMax);
  EXPECT_FALSE(shop->isPurchaseAvailable());
  EXPECT_FALSE(indicator->activeSelf());
  // The purchase itself must refuse too, whatever the button shows: no money leaves and the level
  // stays at 5.
  r.slot->UpgradeByMoney();
  EXPECT_EQ(money->Value(), 10000.f);
  EXPECT_EQ(r.track->currentLevel, 5);
}

TEST_F(UpgradeShopTest, TheIndicatorPopsInAndOutWithTheBalance) {
  Open(0.f, {{"eat", 0}, {"tips", 3}});  // prices 100 and 190
  MoneyManager* m = MoneyManager::Instance();
  m->AddMoney(99.f);
  // The cheapest track decides: 99 is one short of 100, and the other track's 190 does not matter.
  EXPECT_FALSE(shop->isOpen);
  m->AddMoney(1.f);
  EXPECT_TRUE(shop->isOpen);
  EXPECT_TRUE(indicator->activeSelf());
  EXPECT_EQ(indicator->transform().localScale(), glm::vec3(0.f)) << "pops in from nothing";
  Step(20);
  EXPECT_EQ(indicator->transform().localScale(), glm::vec3(1.f));

  // Short, then affordable again before the 0.25 s pop-out is over: it must stay shown.
  EXPECT_TRUE(m->HasMoneyThenSpend(50.f));
  // Six frames are 0.1 s, so the money returns in the middle of the pop-out.
  Step(6);
  m->AddMoney(50.f);
  // Half a second outlasts the old pop-out. If its ending were still pending, it would hide the
  // indicator here although a purchase is possible.
  Step(30);
  EXPECT_TRUE(indicator->activeSelf());
  EXPECT_EQ(indicator->transform().localScale(), glm::vec3(1.f));
}

TEST_F(UpgradeShopTest, ThePanelOpensOncePerVisit) {
  Open(0.f, {{"eat", 0}});
  EXPECT_FALSE(canvas->enabled()) << "the panel starts hidden";
  // The edge of the shop lies at 5 and belongs to the outside: 4.9 is in, while 5.0 further down
  // is out.
  avatar->transform().SetPosition({4.9f, 0, 0});
  Step();
  EXPECT_TRUE(canvas->enabled());
  EXPECT_TRUE(shop->isInside);
  // Closing the panel does not touch `isInside`. Only leaving and coming back counts as a new
  // visit.
  panel->Close();
  Step(5);
  EXPECT_FALSE(canvas->enabled()) << "standing inside does not reopen it";
  avatar->transform().SetPosition({5.f, 0, 0});
  Step();
  EXPECT_FALSE(shop->isInside);
  // Approaches along another axis, so the distance counts and not just x.
  avatar->transform().SetPosition({0, 0, 3});
  Step();
  EXPECT_TRUE(canvas->enabled()) << "coming back opens it again";
}

}  // namespace
