// Unlock pads: paying while the avatar stands on a pad, opening the area, the lock visual.
#include "economy/AreaUnlocker.h"

#include <string>

#include "EconomyTestSupport.h"
#include "economy/Area.h"
#include "platform/TextLabel.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"

namespace {

// An area of price 1000 with two pads, at x = 0 and x = 10, and the avatar far away.
class AreaUnlockerTest : public EconomyTest {
 protected:
  void SetUp() override {
    EconomyTest::SetUp();
    money = Money(0.f);
    // Far from both pads, so nothing is paid and the lock visuals stay out of range until a test
    // moves the avatar.
    avatar = Avatar({0, 0, 100});
    avatar->gameObject().AddComponent<eng::Rigidbody>()->freezeRotation = true;
    avatar->gameObject().AddComponent<eng::CapsuleCollider>();
  }

  AreaUnlocker* MakePad(const glm::vec3& at) {
    eng::GameObject* o = scene.CreateObject("Pad");
    o->transform().SetPosition(at);
    o->AddComponent<eng::BoxCollider>()->isTrigger = true;
    auto* pad = o->AddComponent<AreaUnlocker>();
    pad->moneyData = money;
    pad->text = scene.CreateObject("Price", &o->transform())->AddComponent<eng::TextLabel>();
    pad->visualLock = scene.CreateObject("Lock", &o->transform());
    // Both pads count into the same number, which the tests use as the count of paying steps.
    pad->onPlayerFront.AddListener([this] { ++fronts; });
    return pad;
  }
  // The area stays inactive until its price, ID and pads are set, since it reads them on creation.
  // The ID becomes part of the key, as in Area_Test_4_Money_Remaining.
  void Build(int price, int id = 4) {
    pads[0] = MakePad({0, 0, 0});
    pads[1] = MakePad({10, 0, 0});
    eng::GameObject* o = scene.CreateObject("Area");
    o->SetActive(false);
    area = o->AddComponent<Area>();
    area->pref_id_prefix = "Test";
    area->ID = id;
    area->unlockPrice = price;
    area->unlockers = {pads[0], pads[1]};
    o->SetActive(true);
    Step();
  }
  // Gives a loop's next case a fresh start within one test. The count is reset here because SetUp
  // leaves it alone, and Build has to follow because SetUp makes no pads or area.
  void Restart() {
    TearDown();
    fronts = 0;
    SetUp();
  }
  // The physics step lets the pad notice the avatar; moving the transform alone would not.
  void StandOn(int pad) {
    avatar->transform().SetPosition(pads[pad]->transform().position());
    PhysicsSteps(1);
  }
  void Leave() {
    avatar->transform().SetPosition({0, 0, 100});
    PhysicsSteps(1);
  }
  // Physics steps while standing until the first unit is taken (at most `limit`).
  int StepsUntilMoneyFalls(int limit) {
    const float before = money->Value();
    const int startFronts = fronts;
    for (int i = 0; i < limit && money->Value() == before; ++i) PhysicsSteps(1);
    // Counts paying steps rather than physics steps, so a step in which the pad did not react is
    // left out.
    return fronts - startFronts;
  }

  MoneyData* money = nullptr;
  Player* avatar = nullptr;
  Area* area = nullptr;
  AreaUnlocker* pads[2] = {};
  int fronts = 0;  // onPlayerFront raises
};

// A visit starts at 0.7, less than one unit, and grows step by step. Eighteen steps therefore take
// nothing and the nineteenth takes 1, from 500 to 499.
TEST_F(AreaUnlockerTest, TheFirstUnitGoesOnTheNineteenthPayingStep) {
  Build(1000);
  money->SetValue(500.f);
  StandOn(0);
  EXPECT_EQ(StepsUntilMoneyFalls(100), 19);
  EXPECT_EQ(money->Value(), 499.f);
  EXPECT_EQ(area->priceRemaining, 999);
  EXPECT_EQ(eng::Prefs::Main().GetInt("Area_Test_4_Money_Remaining"), 999);
  EXPECT_EQ(pads[1]->text->GetText(), "999") << "both labels follow the one price";
}

TEST_F(AreaUnlockerTest, TheCompletingStepTakesOnlyWhatRemained) {
  struct Case {
    int price;
    int steps;  // paying steps until the area opens
  };
  // Because the amount grows, fifty times the price needs only about twice the steps: 367 against
  // 175.
  for (const Case c : {Case{1000, 175}, Case{50000, 367}}) {
    SCOPED_TRACE(c.price);
    // Both cases use ID 7, so without a fresh start the second area would find the first one's
    // stored 0 and load already open.
    Restart();
    Build(c.price, 7);
    money->SetValue(100000.f);
    StandOn(0);
    while (!area->unlocked && fronts < 1000) PhysicsSteps(1);
    EXPECT_EQ(fronts, c.steps);
    // The pad caps the last payment at the remainder, which is why the price ends at exactly 0;
    // the area itself would accept more and go negative.
    EXPECT_EQ(money->Value(), 100000.f - static_cast<float>(c.price)) << "no excess is taken";
    EXPECT_EQ(area->priceRemaining, 0);
    EXPECT_EQ(eng::Prefs::Main().GetInt("Area_Test_7_Money_Remaining"), 0);
    ASSERT_EQ(eng::Analytics::Recent().size(), 2u) << "one design event per pad";
    EXPECT_EQ(eng::Analytics::Recent()[0].name, "Levels:Area:Unlock:Unlock_Area_7");
    for (AreaUnlocker* pad : pads) EXPECT_FALSE(pad->playerDetector->enabled());
    PhysicsSteps(20);
    EXPECT_EQ(fronts, c.steps) << "an open area takes nothing more";
  }
}

TEST_F(AreaUnlockerTest, LessThanOneUnitLeftPaysNothing) {
  Build(1000);
  money->SetValue(5.5f);
  StandOn(0);
  PhysicsSteps(200);
  // Five whole units are taken from 5.5 and the half stays, however long the avatar stands there.
  EXPECT_EQ(money->Value(), 0.5f);
  EXPECT_EQ(area->priceRemaining, 995);
  EXPECT_FALSE(area->unlocked);

  money->SetValue(0.f);
  const int before = fronts;
  PhysicsSteps(10);
  EXPECT_EQ(fronts, before) << "with no money the pad does not react";
}

TEST_F(AreaUnlockerTest, EachVisitStartsSlowAgainOnEitherPad) {
  Build(1000);
  money->SetValue(5000.f);
  StandOn(0);
  PhysicsSteps(60);
  const int paid = 1000 - area->priceRemaining;
  ASSERT_GT(paid, 0);
  // Shows that the first visit had sped up well beyond its start, so the low value on the second
  // pad means something.
  ASSERT_GT(pads[0]->decrementValue, 2.f);
  Leave();
  StandOn(1);
  EXPECT_LT(pads[1]->decrementValue, 0.72f) << "a new visit starts from 0.7";
  PhysicsSteps(60);
  // The same 60 steps from the same slow start pay the same sum, and 5000 is enough that the money
  // held does not limit either visit.
  EXPECT_EQ(1000 - area->priceRemaining, 2 * paid) << "the second pad pays into the same price";
  EXPECT_EQ(pads[0]->text->GetText(), std::to_string(area->priceRemaining));
  EXPECT_EQ(money->Value(), 5000.f - static_cast<float>(2 * paid));
}

TEST_F(AreaUnlockerTest, TheLockVisualPopsInNearAndOutFar) {
  Build(1000);
  eng::GameObject* lock = pads[0]->visualLock.Get();
  Step(15);
  EXPECT_FALSE(lock->activeSelf()) << "far at start: popped out";
  // The visual goes by distance, not by contact with the pad: the limit lies between 19.5 and 20.5
  // units.
  avatar->transform().SetPosition({0, 0, 19.5f});
  Step();
  EXPECT_TRUE(lock->activeSelf());
  EXPECT_TRUE(pads[0]->hasOpenAnimed);
  Step(15);
  // Fifteen frames are enough for the pop-in to reach full size; the object was already active
  // after the first.
  EXPECT_EQ(lock->transform().localScale(), glm::vec3(1.f));
  avatar->transform().SetPosition({0, 0, 20.5f});
  Step();
  EXPECT_TRUE(lock->activeSelf()) << "hidden only at the end of the pop-out";
  Step(15);
  EXPECT_FALSE(lock->activeSelf());
  EXPECT_EQ(lock->transform().localScale(), glm::vec3(0.f));
}

TEST_F(AreaUnlockerTest, LeavingDuringThePopInWaitsForItToFinish) {
  Build(1000);
  eng::GameObject* lock = pads[0]->visualLock.Get();
  Step(15);
  avatar->transform().SetPosition({0, 0, 5});
  // Two frames leave the pop-in unfinished, so the avatar goes out of range in the middle of it.
  Step(2);
  avatar->transform().SetPosition({0, 0, 50});
  Step(2);
  EXPECT_TRUE(pads[0]->hasOpenAnimed) << "the pop-out waits";
  // Long enough for the rest of the pop-in and then the whole pop-out, which run one after the
  // other.
  Step(30);
  EXPECT_FALSE(lock->activeSelf());
}

}  // namespace
