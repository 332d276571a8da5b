// The money store: balance load and save under "valuemoney", add, test and spend, rounding.
#include "economy/MoneyManager.h"

#include <limits>
#include <string>

#include "EconomyTestSupport.h"
#include "platform/TextLabel.h"

namespace {

class MoneyManagerTest : public EconomyTest {
 protected:
  void SetUp() override {
    EconomyTest::SetUp();
    money = eng::AssetLibrary::Create<MoneyData>("Money");
    money->OnEnable();  // as a loaded asset: the authored 0 is written
  }
  // The manager and its counter; the balance is loaded by the first frame.
  MoneyManager* Start() {
    eng::GameObject* o = scene.CreateObject("MoneyManager");
    counter = o->AddComponent<eng::TextLabel>();
    // A text that no balance produces, so a counter check can pass only once the manager has
    // written the label.
    counter->SetText("authored");
    MoneyManager* m = o->AddComponent<MoneyManager>();
    m->moneyData = money;
    m->valueText = counter;
    // The balance is read in this frame, so a test has to put its stored value in place before
    // calling Start.
    Step();
    return m;
  }
  // The default of -1 tells a missing entry from a stored 0. In the case without a stored balance,
  // reading 0 proves that the start wrote one.
  float Stored() const { return eng::Prefs::Main().GetFloat("valuemoney", -1.f); }

  MoneyData* money = nullptr;
  eng::TextLabel* counter = nullptr;
};

TEST_F(MoneyManagerTest, FirstFrameLoadsTheStoredBalance) {
  struct Case {
    bool stored;
    float value;
    const char* counter;
  };
  // The counter cuts toward zero in both directions: 1234.7 shows 1234, and -3.9 shows -3 rather
  // than -4. The value itself keeps its fraction.
  for (const Case c : {Case{false, 0.f, "0"}, Case{true, 1234.7f, "1234"}, Case{true, -3.9f, "-3"}}) {
    eng::Prefs::Main().OpenInMemory();
    if (c.stored) eng::Prefs::Main().SetFloat("valuemoney", c.value);
    MoneyManager* m = Start();
    EXPECT_EQ(money->Value(), c.value);
    EXPECT_EQ(counter->GetText(), c.counter);
    EXPECT_EQ(Stored(), c.value) << "the balance is rewritten at start";
    EXPECT_EQ(m->lastValue, c.value);
    // Removes this case's manager before the next one starts. The money asset lives on, so a
    // manager left behind would still react to its changes.
    scene.Clear();
  }
}

TEST_F(MoneyManagerTest, EveryChangeByAnyWriterIsSaved) {
  MoneyManager* m = Start();
  money->SetValue(50.5f);  // the unlock pads write the value directly
  // The write went past the manager, yet it is saved and shown: the manager reacts to the value's
  // change, not to its own methods.
  EXPECT_EQ(Stored(), 50.5f);
  EXPECT_EQ(counter->GetText(), "50");
  m->AddMoney(0.7f);
  EXPECT_EQ(Stored(), 51.2f);
  EXPECT_EQ(counter->GetText(), "51");
  m->AddMoney(-60.f);  // no sign check
  // Written as a subtraction because 51.2f is already rounded; the float result differs slightly
  // from -8.8f and an exact comparison with that would fail.
  EXPECT_EQ(money->Value(), 51.2f - 60.f);
  EXPECT_EQ(counter->GetText(), "-8");
}

TEST_F(MoneyManagerTest, SpendingNeedsTheWholeAmount) {
  eng::Prefs::Main().SetFloat("valuemoney", 99.9f);
  MoneyManager* m = Start();
  EXPECT_FALSE(m->HasMoney(100.f));
  // A balance equal to the amount is enough, so the check is "at least" and the last coin can be
  // spent.
  EXPECT_TRUE(m->HasMoney(99.9f));
  EXPECT_FALSE(m->HasMoneyThenSpend(100.f));
  EXPECT_EQ(money->Value(), 99.9f) << "nothing is spent when short";
  // Spending 0 succeeds and changes nothing.
  EXPECT_TRUE(m->HasMoneyThenSpend(0.f));
  EXPECT_EQ(money->Value(), 99.9f);
  EXPECT_TRUE(m->HasMoneyThenSpend(99.9f));
  EXPECT_EQ(money->Value(), 0.f);
  EXPECT_EQ(Stored(), 0.f);
  EXPECT_EQ(counter->GetText(), "0");
}

TEST_F(MoneyManagerTest, ADestroyedManagerNoLongerListens) {
  Start();
  scene.Clear();
  money->SetValue(10.f);
  // The start stored 0. It is still 0 after the value became 10, so nobody saved the change.
  EXPECT_EQ(Stored(), 0.f);
  EXPECT_EQ(EventProvider::HandlerCount<float>("OnMoneyChange"), 0u);
}

float CounterScale(const eng::TextLabel* counter) { return counter->transform().localScale().x; }

TEST_F(MoneyManagerTest, TheCounterPunchesOnlyWhenTheStartingBalanceIsNotZero) {
  struct Case {
    bool stored;
    float value;
    bool punches;
  };
  // A missing balance and a stored 0 look alike to the player, so neither gives a punch; a real
  // balance does.
  for (const Case c : {Case{false, 0.f, false}, Case{true, 0.f, false}, Case{true, 1234.7f, true}}) {
    eng::Prefs::Main().OpenInMemory();
    if (c.stored) eng::Prefs::Main().SetFloat("valuemoney", c.value);
    MoneyManager* m = Start();
    EXPECT_EQ(m->tween.IsActive(), c.punches) << c.value;
    EXPECT_EQ(CounterScale(counter) > 1.f, c.punches) << "the start punch goes up";
    // 20 frames are a third of a second, after which the punch has ended and the scale must be
    // back at exactly 1.
    Step(20);
    EXPECT_EQ(CounterScale(counter), 1.f) << "a punch ends on the rest scale";
    scene.Clear();
  }
}

TEST_F(MoneyManagerTest, AFallCutsARiseShortAndPunchesDownFromTheRestScale) {
  MoneyManager* m = Start();
  m->AddMoney(50.f);
  // A copy of the handle, since the fall puts its own tween in `m->tween` and the rise could not
  // be asked about afterwards.
  const eng::Tween rise = m->tween;
  Step(3);
  ASSERT_GT(CounterScale(counter), 1.f);
  money->SetValue(20.f);
  EXPECT_FALSE(rise.IsActive()) << "the rise is killed";
  // No frame has run since the fall, so the scale was reset by the change itself. Starting from
  // the enlarged scale would make the swelling permanent.
  EXPECT_EQ(CounterScale(counter), 1.f) << "the new punch starts from the rest scale";
  Step();
  EXPECT_LT(CounterScale(counter), 1.f);
  EXPECT_EQ(m->lastValue, 20.f);
}

TEST_F(MoneyManagerTest, ABalanceStaysFinite) {
  MoneyManager* m = Start();
  m->AddMoney(12.5f);
  // One such value added to the balance would stick, because no later sum turns NaN or an infinity
  // back into a usable number. The manager has to refuse it, both in the value and in the store.
  for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                    -std::numeric_limits<float>::infinity()})
    m->AddMoney(bad);
  EXPECT_EQ(money->Value(), 12.5f);
  EXPECT_EQ(Stored(), 12.5f);
}

TEST(MoneyManagerRounding, RoundToHundredTakesTheEvenHundredAtHalves) {
  struct Case {
    float value, rounded;
  };
  // Halves go to the even hundred: 2350 is 23.5 hundreds and becomes 2400, while 2250 is 22.5 and
  // becomes 2200. That is also why 50 gives 0 but 150 gives 200. Negative values mirror this.
  const Case cases[] = {{2350, 2400}, {6350, 6400}, {2250, 2200}, {1050, 1000}, {1150, 1200}, {1049, 1000},
                        {1250, 1200}, {1350, 1400}, {1051, 1100}, {0, 0},       {50, 0},      {150, 200},
                        {-150, -200}, {-250, -200}, {-1049, -1000}};
  for (const Case& c : cases) EXPECT_EQ(MoneyManager::RoundToHundred(c.value), c.rounded) << c.value;
}

TEST(MoneyManagerRounding, ConvertToStringKWritesThousandsWithALowerCaseK) {
  struct Case {
    float value;
    const char* text;
  };
  // Values below a thousand are divided as well, so 250 reads 0.25k, and whole thousands carry no
  // decimals.
  const Case cases[] = {{1000, "1k"}, {1200, "1.2k"}, {15000, "15k"}, {2500, "2.5k"}, {250, "0.25k"}};
  for (const Case& c : cases) EXPECT_EQ(MoneyManager::ConvertToStringK(c.value), c.text);
}

}  // namespace
