// States and their behaviours: forwarding order, hub names, event behaviours, nesting.
#include "flow/State.h"

#include "FlowTestSupport.h"
#include "flow/BasicStateBehaviour.h"
#include "flow/Event.h"
#include "flow/EventStateBehaviour.h"
#include "flow/NestedState.h"

namespace flowtest {
namespace {

// A State passes each notification to its behaviours in list order, giving itself as their parent.
// What is heard depends on the behaviour: a basic one raises a hub name made from the parent's
// name, an event one invokes its own Event assets, and a nested one passes the call on to another
// state. HubLog records the names in the order they arrive.
class StateBehaviourTest : public FlowTest {};

using Notify = void (IStateBehaviour::*)(IStateBehaviour*);

// Pairs a notification with the end of its hub name. The pointer is to a member of the interface,
// so the same table drives both a State and a single behaviour.
struct NotifyCase {
  Notify call;
  const char* suffix;
};
// The order matters: the event behaviour test matches its expected names to these entries by
// index.
const NotifyCase kNotifications[] = {
    {&IStateBehaviour::OnEnterState, "Enter"},
    {&IStateBehaviour::OnExitState, "Exit"},
    {&IStateBehaviour::OnUpdateState, "Update"},
    {&IStateBehaviour::OnFixedUpdate, "FixedUpdate"},
};

TEST_F(StateBehaviourTest, BasicBehaviourRaisesItsStatesNames) {
  State* menu = MakeState("Menu");
  HubLog log;
  log.Listen({"OnMenuEnter", "OnMenuExit", "OnMenuUpdate", "OnMenuFixedUpdate"});
  for (const NotifyCase& n : kNotifications) {
    // Clearing the log before each call makes the comparison exact: one notification raises one
    // name, and not those of the others.
    log.seen.clear();
    (menu->*n.call)(nullptr);
    EXPECT_EQ(log.seen, std::vector<std::string>{std::string("OnMenu") + n.suffix});
  }
  BasicStateBehaviour loose;
  loose.OnEnterState(nullptr);  // no parent: no name to raise
  EXPECT_EQ(loose.Name(), "BasicStateBehaviour");
}

TEST_F(StateBehaviourTest, BehavioursRunInListOrderWithTheStateAsParent) {
  // Each event behaviour raises its own event; a basic one in the middle raises the state's.
  State* s = eng::AssetLibrary::Create<State>("Win");
  for (const char* name : {"First", "Third"}) {
    auto b = std::make_shared<EventStateBehaviour>();
    b->_name = name;
    b->onEnter = eng::AssetLibrary::Create<Event>(std::string(name) + "Enter");
    s->stateBehaviours.push_back(b);
  }
  // Goes in at index 1, between First and Third. The list order, not the order of creation, must
  // decide when it runs.
  s->stateBehaviours.insert(s->stateBehaviours.begin() + 1, std::make_shared<BasicStateBehaviour>());
  s->stateBehaviours.push_back(nullptr);  // unset entries are skipped
  HubLog log;
  log.Listen({"FirstEnter", "OnWinEnter", "ThirdEnter"});
  s->OnEnterState(nullptr);
  EXPECT_EQ(log.seen, (std::vector<std::string>{"FirstEnter", "OnWinEnter", "ThirdEnter"}));
  EXPECT_EQ(s->Name(), "Win");
  EXPECT_EQ(s->stateBehaviours[0]->Name(), "First");
}

// Calls the behaviour directly with a null parent, which it can take because its names come from
// the Event assets.
TEST_F(StateBehaviourTest, EventBehaviourInvokesOnlyTheEventsThatAreSet) {
  EventStateBehaviour b;
  b.onEnter = eng::AssetLibrary::Create<Event>("In");
  b.onUpdate = eng::AssetLibrary::Create<Event>("Tick");
  b.onExit = eng::AssetLibrary::Create<Event>("Out");
  b.onFixedUpdate = eng::AssetLibrary::Create<Event>("Step");
  const char* expected[] = {"In", "Out", "Tick", "Step"};  // kNotifications order
  HubLog log;
  log.Listen({"In", "Out", "Tick", "Step"});
  for (size_t i = 0; i < 4; ++i) {
    log.seen.clear();
    (b.*kNotifications[i].call)(nullptr);
    EXPECT_EQ(log.seen, std::vector<std::string>{expected[i]});
  }
  // With the exit event unset, the same notification must pass without raising anything.
  b.onExit.Reset();
  log.seen.clear();
  b.OnExitState(nullptr);
  EXPECT_TRUE(log.seen.empty());
}

// The nested state is appended after Game's own basic behaviour, so for each notification Game's
// name comes first and Pause's second.
TEST_F(StateBehaviourTest, NestedStateRaisesTheNestedStatesOwnNames) {
  State* pause = MakeState("Pause");
  State* game = MakeState("Game");
  auto nested = std::make_shared<NestedState>();
  nested->state = pause;
  game->stateBehaviours.push_back(nested);
  EXPECT_EQ(nested->Name(), "NestedPause");

  HubLog log;
  log.Listen({"OnGameUpdate", "OnPauseUpdate", "OnGameExit", "OnPauseExit"});
  game->OnUpdateState(nullptr);
  game->OnExitState(nullptr);
  EXPECT_EQ(log.seen, (std::vector<std::string>{"OnGameUpdate", "OnPauseUpdate", "OnGameExit", "OnPauseExit"}));

  nested->state.Reset();
  EXPECT_EQ(nested->Name(), "Nested");
  nested->OnEnterState(game);  // nothing to forward to
}

// One behaviour object sits in two states, so it cannot keep a name of its own: it has to build it
// from the parent passed with each call. That is also why the rename to C shows in the next
// notification.
TEST_F(StateBehaviourTest, OneBasicBehaviourFollowsARenamedParent) {
  auto shared = std::make_shared<BasicStateBehaviour>();
  State* a = eng::AssetLibrary::Create<State>("A");
  State* b = eng::AssetLibrary::Create<State>("B");
  a->stateBehaviours.push_back(shared);
  b->stateBehaviours.push_back(shared);
  HubLog log;
  log.Listen({"OnAEnter", "OnBEnter", "OnCEnter"});
  a->OnEnterState(nullptr);
  b->OnEnterState(nullptr);
  b->SetName("C");
  b->OnEnterState(nullptr);
  EXPECT_EQ(log.seen, (std::vector<std::string>{"OnAEnter", "OnBEnter", "OnCEnter"}));
}

}  // namespace
}  // namespace flowtest
