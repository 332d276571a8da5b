// Winning a restaurant: every area open during play starts the celebration, then Win.
#include "restaurant/RestaurantCompletion.h"

#include "RestaurantTestSupport.h"
#include "economy/Area.h"
#include "flow/FlowTypes.h"
#include "flow/StateMachineManager.h"
#include "flow/StateTransitionManager.h"

namespace {

// Runs a three-state flow next to a RestaurantManager and checks when RestaurantCompletion counts
// the restaurant as won. The fixture sets up the flow and the manager, AddArea fills the manager's
// area list, Watch builds the component under test and Play enters the in-game state. The tests
// then advance frames and look at the celebration counter and at the machine's current state.
const char* kFlow = R"({"assets": [
  {"type": "State", "name": "TMenu"}, {"type": "State", "name": "TInGame"}, {"type": "State", "name": "TWin"},
  { "type": "StateMachineDescription", "name": "TFlow", "_startingState": "TMenu",
    "_stateTransitions": [
      {"startState": "TMenu", "endState": "TInGame", "transitionMode": "Manual"},
      {"startState": "TInGame", "endState": "TWin", "transitionMode": "Manual"}] }]})";

class RestaurantCompletionTest : public RestaurantTest {
 protected:
  void SetUp() override {
    RestaurantTest::SetUp();
    // The flow types have to be registered before the next call, which creates State and
    // StateMachineDescription assets from their type names.
    RegisterFlowTypes(eng::Registry::Get());
    eng::AssetLibrary::LoadText(kFlow, "completion_flow.json");
    eng::Templates::LoadText(R"({"name": "TConfetti", "components": [{"type": "ParticleEmitter", "playOnAwake": false,
        "definition": {"maxParticles": 8, "duration": 1, "looping": false, "bursts": [{"time": 0, "count": 8}]}}]})",
                             "confetti.json");
    eng::GameObject* flowObject = scene.CreateObject("GameFlow");
    auto* machine = flowObject->AddComponent<StateMachineManager>();
    machine->description = Asset<StateMachineDescription>("TFlow");
    auto* states = flowObject->AddComponent<StateTransitionManager>();
    states->stateMachineManager = machine;
    states->statesBank.menuState = Asset<State>("TMenu");
    states->statesBank.inGameState = Asset<State>("TInGame");
    states->statesBank.winState = Asset<State>("TWin");
    manager = MakeManager({burger});
    Step();  // the machine starts in TMenu
  }
  template <class T>
  static T* Asset(const char* name) {
    return eng::AssetLibrary::Find<T>(name);
  }
  Area* AddArea(bool open) {
    auto* area = scene.CreateObject("Area")->AddComponent<Area>();
    area->unlocked = open;
    manager->areas.push_back(area);
    return area;
  }
  RestaurantCompletion* Watch() {
    eng::GameObject* o = scene.CreateObjectForBuild("Completion", nullptr);
    auto* c = o->AddComponent<RestaurantCompletion>();
    c->restaurant = manager;
    c->celebrationSeconds = 2.f;
    c->confettiPrefab = eng::Templates::Find("TConfetti")->GetComponent<eng::ParticleEmitter>();
    c->confettiPoints = {scene.CreateObject("Point")};
    // The listener counts how often the event fires, which lets the tests tell one celebration
    // from a repeated one.
    c->onCelebrate.AddListener([this] { ++celebrations; });
    scene.FinishBuild(*o);
    return c;
  }
  void Play() { StateTransitionManager::Instance()->SetState(StateTransitionManager::States::InGame); }
  const IStateBehaviour* Current() const {
    return StateTransitionManager::Instance()->stateMachineManager->Runner()->CurrentState();
  }
  // States are compared by address: the machine holds the same asset object that the library
  // returns for the name.
  bool IsWin() const { return Current() == Asset<State>("TWin"); }
  bool IsInGame() const { return Current() == Asset<State>("TInGame"); }

  RestaurantManager* manager = nullptr;
  int celebrations = 0;
};

TEST_F(RestaurantCompletionTest, TheLastAreaOpeningInPlayCelebratesThenAsksForWin) {
  AddArea(true);
  Area* last = AddArea(false);
  RestaurantCompletion* c = Watch();
  Play();
  Step(30);
  EXPECT_EQ(celebrations, 0) << "an area is still locked";

  last->unlocked = true;
  Step();
  EXPECT_EQ(celebrations, 1);
  EXPECT_TRUE(c->IsCompleted());
  std::vector<eng::ParticleEmitter*> bursts;
  scene.FindObjectsOfType<eng::ParticleEmitter>(bursts);
  // The search finds the copy placed in the scene and not the template, so one confetti point
  // gives one emitter.
  ASSERT_EQ(bursts.size(), 1u) << "one burst copied at the one confetti point";
  EXPECT_TRUE(bursts[0]->IsPlaying());
  EXPECT_TRUE(IsInGame()) << "the celebration plays before the Win state";

  Step(114);  // 1.9 s after the celebration started
  EXPECT_TRUE(IsInGame());
  // Steps are 1/60 s here, so 114 + 12 frames make 2.1 s, just past the 2 s set in Watch. The
  // checks at 1.9 s and 2.1 s bracket the change of state.
  Step(12);
  EXPECT_TRUE(IsWin());
  Step(120);
  EXPECT_EQ(celebrations, 1) << "a restaurant is won once";
}

TEST_F(RestaurantCompletionTest, OnlyPlayCounts) {
  AddArea(true);
  Watch();
  // 200 frames are over 3 s, longer than the celebration, so a win counted behind the menu would
  // have shown by now.
  Step(200);
  EXPECT_EQ(celebrations, 0) << "all areas open behind the menu is not a win yet";
  Play();
  Step();
  EXPECT_EQ(celebrations, 1) << "a restaurant resumed with every area open is won on entering play";
}

TEST_F(RestaurantCompletionTest, ARestaurantWithoutAreasOrManagerNeverCompletes) {
  RestaurantCompletion* c = Watch();
  Play();
  Step(200);
  // An empty area list counts as not open. A plain "no area is locked" test would be true here and
  // win the restaurant at once.
  EXPECT_FALSE(c->AllAreasOpen());
  // Dropping the manager while the component keeps running checks that its update copes with an
  // empty reference.
  c->restaurant.Reset();
  Step(10);
  EXPECT_EQ(celebrations, 0);
  EXPECT_TRUE(IsInGame());
}

}  // namespace
