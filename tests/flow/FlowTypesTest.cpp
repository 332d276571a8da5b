// The game flow as data: a machine, its states and listeners loaded from JSON and played through.
#include "flow/FlowTypes.h"

#include "FlowTestSupport.h"
#include "flow/Event.h"
#include "flow/StateMachineManager.h"
#include "flow/StateTransitionManager.h"
#include "platform/DataError.h"
#include "platform/SceneLoader.h"

namespace flowtest {
namespace {

// Loads a complete game flow from two JSON texts and plays it with events, value changes and frame
// steps. The assets hold the events, values, states and the machine, and the scene text ties them
// to objects by name, so the assets are loaded first. Button events change the state within the
// Invoke call, while transitions with conditions wait for the next Step. Listeners in the scene
// add to Tally counters, which the tests read to see which hooks ran.
const char* kAssets = R"({"assets": [
  {"type": "Event", "name": "Play", "Description": "the play button"},
  {"type": "Event", "name": "GiveUp"},
  {"type": "Event", "name": "GameStarted"},
  {"type": "Event", "name": "MenuLeft"},
  {"type": "IntData", "name": "Score", "m_editorValue": 0},
  {"type": "BoolData", "name": "Cheat", "m_editorValue": false},
  {"type": "State", "name": "Menu", "stateBehaviours": [{"type": "BasicStateBehaviour"}]},
  {"type": "State", "name": "Playing", "stateBehaviours": [{"type": "BasicStateBehaviour"}]},
  {"type": "State", "name": "InGame", "stateBehaviours": [
    {"type": "EventStateBehaviour", "_name": "Start", "onEnter": "GameStarted"},
    {"type": "NestedState", "state": "Playing"}]},
  {"type": "State", "name": "Win", "stateBehaviours": [{"type": "BasicStateBehaviour"}]},
  {"type": "State", "name": "Fail", "stateBehaviours": [{"type": "BasicStateBehaviour"}]},
  {"type": "StateMachineDescription", "name": "GameFlow", "_startingState": "Menu", "_stateTransitions": [
    {"startState": "Menu", "endState": "InGame", "transitionMode": "Manual"},
    {"startState": "InGame", "endState": "Win", "transitionConditions": [
      {"type": "IntConditionData", "m_Data": "Score", "m_compareLocal": true, "m_ComparedLocal": 10, "m_comparison": "Greater"},
      {"type": "BoolConditionData", "m_Data": "Cheat", "m_compareLocal": true, "m_ComparedLocal": true, "m_comparison": 2}]},
    {"startState": "Win", "endState": "Fail", "transitionMode": 1}]}]})";

// An action's target may be a scene object, such as Flow, or an asset, such as GameFlow or
// MenuLeft; without a target the call goes to a component of the listener's own object. WinWatcher
// starts inactive so that its transition listener is enabled only after the machine is running.
const char* kScene = R"({"name": "flow", "objects": [
  {"name": "Flow", "components": [
    {"type": "StateMachineManager", "description": "GameFlow"},
    {"type": "StateTransitionManager", "stateMachineManager": ".",
     "statesBank": {"menuState": "Menu", "inGameState": "InGame", "winState": "Win", "failState": "Fail"}}]},
  {"name": "PlayButton", "components": [{"type": "EventListener", "m_event": "Play",
     "OnInvoked": [{"target": "Flow", "call": "StateTransitionManager.SetState", "arg": "InGame"}]}]},
  {"name": "GiveUpButton", "components": [{"type": "EventListener", "m_event": "GiveUp",
     "OnInvoked": [{"target": "GameFlow", "call": "StateMachineDescription.StartTransition", "arg": "Fail"}]}]},
  {"name": "MenuPanel", "components": [{"type": "StateEventListener", "state": "Menu",
     "onExitState": [{"target": "MenuLeft", "call": "Event.Invoke"}]}]},
  {"name": "Started", "components": [{"type": "Tally"},
     {"type": "EventListener", "m_event": "GameStarted", "OnInvoked": [{"call": "Tally.Hit"}]}]},
  {"name": "Left", "components": [{"type": "Tally"},
     {"type": "EventListener", "m_event": "MenuLeft", "OnInvoked": [{"call": "Tally.Hit"}]}]},
  {"name": "PlayingPanel", "components": [{"type": "Tally"},
     {"type": "StateEventListener", "state": "Playing", "onEnterState": [{"call": "Tally.Hit"}]}]},
  {"name": "WinPanel", "components": [{"type": "Tally"},
     {"type": "StateEventListener", "state": "Win", "onEnterState": [{"call": "Tally.Add", "arg": 5}]}]},
  {"name": "WinWatcher", "active": false, "components": [{"type": "Tally"},
     {"type": "StateTransitionListener", "stateMachine": "GameFlow", "startState": "InGame", "endState": "Win",
      "onTransition": [{"call": "Tally.Hit"}]}]}]})";

class FlowTypesTest : public FlowTest {
 protected:
  // The object must exist in the scene and carry a Tally, as neither lookup is checked for null.
  int Hits(const char* object) { return scene.Find(object)->GetComponent<Tally>()->hits; }
  // Needs a running machine with a current state, so the tests call it only after loading the
  // scene and stepping once.
  const std::string& Current() {
    return eng::AssetLibrary::Find<StateMachineDescription>("GameFlow")->Runner()->CurrentState()->Name();
  }
};

TEST_F(FlowTypesTest, AuthoredMachinePlaysThroughItsStates) {
  eng::AssetLibrary::LoadText(kAssets, "flow_assets.json");
  eng::SceneLoader::LoadText(kScene, "flow.json", scene);
  // The first step gets the machine going, and it then stands in its starting state.
  Step();
  EXPECT_EQ(Current(), "Menu");

  // PlayButton's listener passes the name InGame to SetState, and no Step follows, so Menu's exit,
  // InGame's enter and the nested state's enter must all have happened by the time Invoke returns.
  eng::AssetLibrary::Find<Event>("Play")->Invoke();
  EXPECT_EQ(Current(), "InGame");
  EXPECT_EQ(Hits("Left"), 1) << "Menu's exit raised MenuLeft";
  EXPECT_EQ(Hits("Started"), 1) << "InGame's event behaviour";
  EXPECT_EQ(Hits("PlayingPanel"), 1) << "the nested state's own enter";

  scene.Find("WinWatcher")->SetActive(true);  // the machine runs now: it registers
  // Cheat stays false throughout this test, so the score alone decides: the limit is 10 and the
  // mode is Greater, so 10 keeps the machine in InGame and 11 moves it on.
  eng::AssetLibrary::Find<IntData>("Score")->SetValue(10);
  Step();
  EXPECT_EQ(Current(), "InGame") << "10 is not greater than 10";
  eng::AssetLibrary::Find<IntData>("Score")->SetValue(11);
  Step();
  EXPECT_EQ(Current(), "Win");
  EXPECT_EQ(Hits("WinWatcher"), 1);
  // The panel's action adds 5 per call, so a total of 5 means that Win was entered exactly once.
  EXPECT_EQ(Hits("WinPanel"), 5);

  // The only authored transition that ends in Fail starts from Win, so this event has to come
  // after Win is reached.
  eng::AssetLibrary::Find<Event>("GiveUp")->Invoke();
  EXPECT_EQ(Current(), "Fail");
}

TEST_F(FlowTypesTest, ASecondTrueConditionIsEnough) {
  eng::AssetLibrary::LoadText(kAssets, "flow_assets.json");
  eng::SceneLoader::LoadText(kScene, "flow.json", scene);
  Step();
  StateTransitionManager::Instance()->SetState(StateTransitionManager::States::InGame);
  // The score is still 0 and its condition false, so reaching Win shows that one true condition in
  // the list is sufficient.
  eng::AssetLibrary::Find<BoolData>("Cheat")->SetValue(true);
  Step();
  EXPECT_EQ(Current(), "Win");
}

TEST_F(FlowTypesTest, ListsRefuseEntriesOfTheWrongKind) {
  struct Case {
    const char* what;
    const char* asset;
  };
  // IntConditionData and NestedState are both known types, used in their proper lists in kAssets;
  // here it is their place in the wrong list that must be refused. The last case gives a mode name
  // that does not exist.
  const Case cases[] = {
      {"a condition among behaviours",
       R"({"assets": [{"type": "State", "name": "S", "stateBehaviours": [{"type": "IntConditionData"}]}]})"},
      {"a behaviour among conditions", R"({"assets": [{"type": "StateMachineDescription", "name": "M",
         "_stateTransitions": [{"transitionConditions": [{"type": "NestedState"}]}]}]})"},
      {"an unknown mode",
       R"({"assets": [{"type": "StateMachineDescription", "name": "M", "_stateTransitions": [{"transitionMode": "Sometimes"}]}]})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Loading has to throw and not merely skip the bad entry.
    EXPECT_THROW(eng::AssetLibrary::LoadText(c.asset, "bad.json"), eng::DataError);
  }
}

}  // namespace
}  // namespace flowtest
