// The two stopwatches: unscaled counting, stacked starts, stop, a stopped time scale.
#include <type_traits>

#include "EconomyTestSupport.h"
#include "economy/CoolDownEvent.h"
#include "economy/CooldownLevelManager.h"

namespace {

// One fixture serves both stopwatch types, so each test below runs once per type and the two must
// behave alike.
template <class Stopwatch>
class CooldownTest : public EconomyTest {
 protected:
  static constexpr float kDt = 0.25f;  // exact in binary, so the sums compare exactly
  void SetUp() override {
    EconomyTest::SetUp();
    watch = this->scene.CreateObject("Watch")->template AddComponent<Stopwatch>();
    Frames(1);  // a frame has passed: its unscaled duration is kDt
  }
  void Frames(int n) { Step(n, kDt); }
  Stopwatch* watch = nullptr;
};

using Stopwatches = ::testing::Types<CoolDownEvent, CooldownLevelManager>;
TYPED_TEST_SUITE(CooldownTest, Stopwatches);

// The fixture is a dependent base inside a typed test, so its members are reached through
// `this->`.
TYPED_TEST(CooldownTest, CountsFromTheFrameOfTheStart) {
  this->watch->StartCooldown();
  EXPECT_EQ(this->watch->timeSpend, this->kDt) << "the first frame counts at once";
  this->Frames(3);
  // One share was added by the start itself and three by the frames: 4 x 0.25 = 1 s.
  EXPECT_EQ(this->watch->timeSpend, 4 * this->kDt);
}

TYPED_TEST(CooldownTest, EachStartAddsALoop) {
  this->watch->StartCooldown();
  this->Frames(2);
  this->watch->StartCooldown();
  EXPECT_EQ(this->watch->timeSpend, this->kDt) << "a start resets the count";
  this->Frames(3);
  // The second start resets the count to one share but leaves the first loop running. Two loops
  // then add 2 shares per frame: 1 + 3 x 2 = 7.
  EXPECT_EQ(this->watch->timeSpend, 7 * this->kDt);
}

TYPED_TEST(CooldownTest, EndKeepsTheCountedTime) {
  this->watch->StartCooldown();
  this->watch->StartCooldown();
  this->Frames(2);
  this->watch->EndCooldown();
  this->Frames(4);
  // After the second start the count is 1 share, and two frames with two loops add 4. The four
  // frames after the end add nothing.
  EXPECT_EQ(this->watch->timeSpend, 5 * this->kDt) << "both loops stop";
}

TYPED_TEST(CooldownTest, RunsWhileTheGameIsPaused) {
  eng::Time::SetTimeScale(0.f);
  this->watch->StartCooldown();
  this->Frames(3);
  EXPECT_EQ(this->watch->timeSpend, 4 * this->kDt);
}

TYPED_TEST(CooldownTest, ButtonsBindItsOperations) {
  const eng::TypeInfo* t = eng::Registry::Get().Of<TypeParam>();
  ASSERT_NE(t, nullptr);
  // Operations are looked up by their name as text, so renaming one without its registration shows
  // up here rather than at compile time.
  EXPECT_NE(t->FindOp("StartCooldown"), nullptr);
  EXPECT_NE(t->FindOp("EndCooldown"), nullptr);
  EXPECT_NE(t->FindField("timeSpend"), nullptr);
}

}  // namespace
