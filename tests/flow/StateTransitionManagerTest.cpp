// Game-state requests: by asset and by enumeration value, at once and delayed.
#include "flow/StateTransitionManager.h"

#include <functional>

#include "FlowTestSupport.h"
#include "flow/StateMachineManager.h"

namespace flowtest {
namespace {

using States = StateTransitionManager::States;

// The machine's component and the manager sit on one object. A request by enumeration value is
// looked up in `statesBank`, a request by asset is used as it is, and both end as manual
// transitions of the machine. The machine starts only with the first Step, so Current() must not
// be called before it.
class StateTransitionManagerTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    menu = MakeState("Menu");
    inGame = MakeState("InGame");
    win = MakeState("Win");
    fail = MakeState("Fail");
    // Nothing leads back to Menu or InGame, which gives the tests a refused request. Win to Fail
    // exists so that two delayed requests can follow one another.
    machine = MakeMachine("Game", menu,
                          {Transition(menu, inGame, TransitionMode::Manual), Transition(inGame, win, TransitionMode::Manual),
                           Transition(inGame, fail, TransitionMode::Manual), Transition(win, fail, TransitionMode::Manual)});
    flow = Prepared("Flow");
    auto* runner = flow->AddComponent<StateMachineManager>();
    runner->description = machine;
    manager = flow->AddComponent<StateTransitionManager>();
    manager->stateMachineManager = runner;
    manager->statesBank = {menu, inGame, win, fail};
    flow->SetActive(true);
  }
  // Starts the machine (first frame) and moves it to InGame.
  void StartInGame() {
    Step();
    manager->SetState(States::InGame);
    // A failed ASSERT leaves only this helper; the calling test would go on.
    ASSERT_EQ(Current(), inGame);
  }
  IStateBehaviour* Current() const { return machine->Runner()->CurrentState(); }

  State *menu = nullptr, *inGame = nullptr, *win = nullptr, *fail = nullptr;
  StateMachineDescription* machine = nullptr;
  eng::GameObject* flow = nullptr;
  StateTransitionManager* manager = nullptr;
};

TEST_F(StateTransitionManagerTest, EnumerationValueSwitchesAtOnceAndRunsTheEnterListeners) {
  manager->SetState(States::InGame);  // the machine has not started: ignored
  Step();
  EXPECT_EQ(Current(), menu);
  HubLog log;
  log.Listen({"OnInGameEnter"});
  manager->SetState(States::InGame);
  EXPECT_EQ(Current(), inGame);
  EXPECT_EQ(log.seen.size(), 1u);
  EXPECT_EQ(StateTransitionManager::Instance(), manager);
}

TEST_F(StateTransitionManagerTest, ImmediateRequestsFromInGame) {
  struct Case {
    const char* what;
    std::function<void()> request;
    State* expected;
  };
  // All rows start in InGame. Zero and negative delays act at once, and values outside the
  // enumeration, a null asset or an empty bank entry leave the state alone.
  const Case cases[] = {
      {"enum, delay 0", [&] { manager->SetState(States::Win, 0.f); }, win},
      {"enum, delay -1", [&] { manager->SetState(States::Win, -1.f); }, win},
      {"asset", [&] { manager->SetState(win); }, win},
      {"asset, delay 0", [&] { manager->SetState(fail, 0.f); }, fail},
      {"enum above Fail", [&] { manager->SetState(static_cast<States>(4)); }, inGame},
      {"enum below Menu", [&] { manager->SetState(static_cast<States>(-1)); }, inGame},
      {"no manual transition to Menu", [&] { manager->SetState(States::Menu); }, inGame},
      {"no asset", [&] { manager->SetState(nullptr); }, inGame},
      {"unassigned bank entry",
       [&] {
         manager->statesBank.winState.Reset();
         manager->SetState(States::Win);
       },
       inGame},
  };
  StartInGame();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The state is set directly, since no transition leads from Win or Fail back to InGame.
    machine->Runner()->SetCurrentState(inGame);
    // The row with the unassigned entry empties `winState`, so the bank is filled again for each
    // row.
    manager->statesBank = {menu, inGame, win, fail};
    c.request();
    EXPECT_EQ(Current(), c.expected);
  }
}

TEST_F(StateTransitionManagerTest, DelayedRequestsFireInTheOrderOfTheirEndTimes) {
  StartInGame();
  // The longer wait is requested first, so firing in request order would fail the test. At 60
  // frames per second Win is due at frame 60 and Fail at frame 120; each check one frame earlier
  // shows that nothing fires too soon.
  manager->SetState(States::Fail, 2.f);
  manager->SetState(States::Win, 1.f);
  Step(59);
  EXPECT_EQ(Current(), inGame);
  Step(1);
  EXPECT_EQ(Current(), win) << "Win after 1 s";
  Step(59);
  EXPECT_EQ(Current(), win);
  Step(1);
  EXPECT_EQ(Current(), fail) << "Fail after 2 s, through the manual transition from Win";
}

TEST_F(StateTransitionManagerTest, DelayedAssetRequestWaitsScaledTime) {
  StartInGame();
  // At half speed a frame adds 1/120 s, so a wait of 0.5 s takes 60 frames instead of 30.
  eng::Time::SetTimeScale(0.5f);
  manager->SetState(win, 0.5f);
  Step(59);
  EXPECT_EQ(Current(), inGame);
  Step(1);
  EXPECT_EQ(Current(), win);
}

TEST_F(StateTransitionManagerTest, EnumerationFormReadsTheBankWhenTheWaitEnds) {
  StartInGame();
  manager->SetState(States::Win, 0.5f);
  // The entry is replaced during the wait. Ending in Fail shows that the value is looked up at the
  // end, not when the request is made.
  manager->statesBank.winState = fail;
  Step(30);
  EXPECT_EQ(Current(), fail);
}

TEST_F(StateTransitionManagerTest, DeactivatingTheManagersObjectDropsPendingSwitches) {
  StartInGame();
  // Both forms of request are pending, each due after 30 frames, when the object is deactivated at
  // frame 10.
  manager->SetState(States::Win, 0.5f);
  manager->SetState(win, 0.5f);
  Step(10);
  flow->SetActive(false);
  flow->SetActive(true);
  // Sixty more frames are well past both end times, so activating the object again does not resume
  // the waits.
  Step(60);
  EXPECT_EQ(Current(), inGame);
}

}  // namespace
}  // namespace flowtest
