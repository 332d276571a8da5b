// State listeners: which notifications they register for, and when.
#include "flow/StateEventListener.h"

#include "FlowTestSupport.h"
#include "flow/NestedState.h"

namespace flowtest {
namespace {

// A listener decides when it is enabled which hub names to register for: one for each of its
// events that has a bound action, built from its state's name. Disabling or destroying it takes
// them out again. The tests watch both ends, the handler counts in the hub and the hits on a
// Tally.
class StateEventListenerTest : public FlowTest {
 protected:
  using Slot = eng::AuthoredEvent<> StateEventListener::*;
  // A listener of `state` with Tally.Hit bound to the given events, enabled.
  StateEventListener* Listener(State* state, std::initializer_list<Slot> bound) {
    eng::GameObject* o = Prepared("Listener");
    // The member holds the Tally of the latest listener only, so a test with several listeners
    // copies the pointer after each call.
    tally = o->AddComponent<Tally>();
    auto* l = o->AddComponent<StateEventListener>();
    l->state = state;
    // The actions are bound before the object is activated, because a binding made later is not
    // registered until the next enable.
    for (Slot s : bound) BindHit(l->*s, tally);
    o->SetActive(true);
    return l;
  }
  Tally* tally = nullptr;
};

// Binds one event at a time and checks all four names, so a listener that registered for
// everything would fail. The hub is invoked directly, with no state involved.
TEST_F(StateEventListenerTest, RegistersOnlyTheEventsWithBoundActions) {
  struct Case {
    StateEventListenerTest::Slot slot;
    const char* hubName;
  };
  const Case cases[] = {
      {&StateEventListener::onEnterState, "OnWinEnter"},
      {&StateEventListener::onExitState, "OnWinExit"},
      {&StateEventListener::onUpdateState, "OnWinUpdate"},
      {&StateEventListener::onFixedUpdateState, "OnWinFixedUpdate"},
  };
  State* win = MakeState("Win");
  for (const Case& bound : cases) {
    SCOPED_TRACE(bound.hubName);
    StateEventListener* l = Listener(win, {bound.slot});
    for (const Case& c : cases) EXPECT_EQ(EventProvider::HandlerCount(c.hubName), c.slot == bound.slot ? 1u : 0u);
    EventProvider::Invoke(bound.hubName);
    EXPECT_EQ(tally->hits, 1);
    // Listeners of earlier rounds stay in the scene, so each must be disabled or its handler would
    // add to the counts of the next round.
    l->SetEnabled(false);
    for (const Case& c : cases) EXPECT_EQ(EventProvider::HandlerCount(c.hubName), 0u);
  }
}

TEST_F(StateEventListenerTest, BindingAnActionTakesEffectOnTheNextEnable) {
  State* win = MakeState("Win");
  StateEventListener* l = Listener(win, {&StateEventListener::onEnterState});
  BindHit(l->onExitState, tally);
  win->OnExitState(nullptr);
  EXPECT_EQ(tally->hits, 0) << "exit had no bound action when the listener was enabled";
  l->SetEnabled(false);
  l->SetEnabled(true);
  win->OnExitState(nullptr);
  win->OnEnterState(nullptr);
  // One hit from exit and one from enter. Enabling again must not register enter twice, or this
  // would be 3.
  EXPECT_EQ(tally->hits, 2);
}

// The hub names are raised by the basic behaviour, not by the state itself, so Silent is entered
// without its listener hearing it. Entering Game reaches Pause's listener too, through the nested
// state.
TEST_F(StateEventListenerTest, HearsAStateOnlyThroughItsBasicBehaviour) {
  State* silent = eng::AssetLibrary::Create<State>("Silent");  // no behaviours
  State* pause = MakeState("Pause");
  State* game = MakeState("Game");
  auto nested = std::make_shared<NestedState>();
  nested->state = pause;
  game->stateBehaviours.push_back(nested);

  Listener(silent, {&StateEventListener::onEnterState});
  Tally* silentTally = tally;
  Listener(pause, {&StateEventListener::onEnterState});
  Tally* pauseTally = tally;
  Listener(game, {&StateEventListener::onEnterState});
  Tally* gameTally = tally;

  silent->OnEnterState(nullptr);
  game->OnEnterState(nullptr);
  EXPECT_EQ(silentTally->hits, 0);
  EXPECT_EQ(gameTally->hits, 1);
  EXPECT_EQ(pauseTally->hits, 1) << "the nested state raises its own names";
}

TEST_F(StateEventListenerTest, DestroyedListenerLeavesTheHub) {
  State* win = MakeState("Win");
  StateEventListener* l = Listener(win, {&StateEventListener::onEnterState, &StateEventListener::onUpdateState});
  scene.Destroy(&l->gameObject());
  // Destruction is checked after a frame has run.
  Step();
  EXPECT_EQ(EventProvider::HandlerCount("OnWinEnter"), 0u);
  EXPECT_EQ(EventProvider::HandlerCount("OnWinUpdate"), 0u);
  // Entering the state now must be harmless, with no call into the destroyed listener.
  win->OnEnterState(nullptr);
}

}  // namespace
}  // namespace flowtest
