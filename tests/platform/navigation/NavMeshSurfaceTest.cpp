// Tests of NavMeshSurface: what a build reads, rebuilds that open a passage, agents across rebuilds.
#include "platform/navigation/NavMeshSurface.h"

#include <cmath>

#include "NavSceneFixture.h"
#include "NavTestScenes.h"
#include "platform/DataError.h"
#include "platform/ProcessReset.h"
#include "platform/Registry.h"
#include "platform/SceneLoader.h"
#include "platform/navigation/NavigationTypes.h"

namespace eng::navtest {
namespace {

// A 20 × 20 room split along z = 0 by a wall with a door in the middle (x from -1 to 1) and an
// opening at the far end (x from 7 to 10). From (-2, -5) to (-2, 5) the way through the door
// is 10 long; around through the opening it is over 20.
class NavMeshSurfaceTest : public NavSceneTest {
 protected:
  // Lays out the room but does not build it, so a test can first change objects or surface fields.
  // The left wall spans x from -10 to -1 and the right one from 1 to 7. The door fills the gap
  // between them, and 7 to 10 stays open.
  void SetUp() override {
    NavSceneTest::SetUp();
    Floor("Floor", 0.0f, 0.0f, 20.0f, 20.0f);
    Block("WallLeft", -5.5f, 0.0f, 9.0f, 1.0f);
    Block("WallRight", 4.0f, 0.0f, 6.0f, 1.0f);
    door = Block("Door", 0.0f, 0.0f, 2.0f, 1.0f);
    guide = Agent("Guide", kStart);  // path queries only: it never joins the crowd
  }
  // The length of the complete path from kStart to kGoal, or -1 when there is none.
  float PathLength() {
    NavMeshPath path;
    // The status is read only after the query succeeds. A partial path counts as none, and -1
    // fails every lower bound the tests put on a length.
    if (!guide->CalculatePath(kGoal, path) || path.status() != NavMeshPathStatus::PathComplete) return -1.0f;
    return path.length();
  }
  static constexpr glm::vec3 kStart{-2.0f, 0.0f, -5.0f};
  static constexpr glm::vec3 kGoal{-2.0f, 0.0f, 5.0f};
  NavMeshObstacle* door = nullptr;
  NavMeshAgent* guide = nullptr;
};

struct OpenCase {
  // A plain function pointer is enough, as the lambdas below capture nothing.
  const char* name;
  void (*open)(NavMeshObstacle& door);
};

TEST_F(NavMeshSurfaceTest, RebuildAfterTheDoorGoesAwayShortensThePath) {
  const OpenCase cases[] = {
      {"door object deactivated", [](NavMeshObstacle& d) { d.gameObject().SetActive(false); }},
      {"door component disabled", [](NavMeshObstacle& d) { d.SetEnabled(false); }},
      {"door no longer carves", [](NavMeshObstacle& d) { d.carve = false; }},
  };
  for (const OpenCase& oc : cases) {
    SCOPED_TRACE(oc.name);
    // Each case opens the door in its own way, so each needs a fresh room with the door shut.
    Restart();
    ASSERT_TRUE(surface->BuildNavMesh());
    const float around = PathLength();
    // The opening starts at x = 7, so each half of the way spans at least 9 on x and 4.5 on z,
    // about 10.06, and the two make more than 20.
    EXPECT_GT(around, 20.0f);
    const int tiles = NavigationSystem::Get().mesh().TileCount();

    oc.open(*door);
    // Opening the door changes the scene but not the mesh, so paths stay the same until
    // BuildNavMesh runs again.
    EXPECT_NEAR(PathLength(), around, 1e-3f) << "nothing changes before the rebuild";
    ASSERT_TRUE(surface->BuildNavMesh());
    const float through = PathLength();
    EXPECT_GT(through, 9.9f);
    // The straight line is 10 long. The door gap starts at x = -1, so the path must bend a little
    // to the side and comes out slightly longer.
    EXPECT_LT(through, 10.5f);
    // The count covers the latest build, so it must be below the number of all tiles taken after
    // the full build.
    EXPECT_LT(NavigationSystem::Get().mesh().RebuiltTileCount(), tiles) << "only the door's tiles are redone";
  }
}

TEST_F(NavMeshSurfaceTest, FloorsOfInactiveObjectsAreNotWalkable) {
  GameObject* annex = &Floor("Annex", 0.0f, 20.0f, 20.0f, 20.0f)->gameObject();  // beyond z = 10
  annex->SetActive(false);
  ASSERT_TRUE(surface->BuildNavMesh());
  NavMeshPath path;
  // The annex spans z from 10 to 30 and touches the room's edge, so only its being inactive keeps
  // the goal out of reach.
  EXPECT_FALSE(guide->CalculatePath({0.0f, 0.0f, 20.0f}, path)) << "the annex is not built";
  annex->SetActive(true);
  ASSERT_TRUE(surface->BuildNavMesh());
  EXPECT_TRUE(guide->CalculatePath({0.0f, 0.0f, 20.0f}, path));
}

TEST_F(NavMeshSurfaceTest, AWalkingAgentTakesThePassageOpenedUnderIt) {
  ASSERT_TRUE(surface->BuildNavMesh());
  NavMeshAgent* agent = Agent("Customer", kStart);
  ASSERT_TRUE(agent->SetDestination(kGoal));
  Frames(60);  // a second along the long way, toward the far opening
  EXPECT_GT(agent->transform().position().x, kStart.x + 1.0f);
  door->gameObject().SetActive(false);
  ASSERT_TRUE(surface->BuildNavMesh());
  // The added second is the one already walked in the 60 frames above.
  const float t = 1.0f + WalkUntilStopped(*agent, 20.0f);
  EXPECT_LT(std::hypot(agent->transform().position().x - kGoal.x, agent->transform().position().z - kGoal.z), 0.1f);
  // The long way is over 20 units, so at a speed of 4, for example, it would take more than 5
  // seconds.
  EXPECT_LT(t, 20.0f / agent->speed) << "arrived sooner than the long way allows";
}

TEST_F(NavMeshSurfaceTest, BuildOnStartBuildsOnTheFirstFrame) {
  // Set after the component was added but before a frame has run, which is still in time for the
  // first frame to act on it.
  surface->buildOnStart = true;
  EXPECT_FALSE(NavigationSystem::Get().HasSurface());
  Frames(1);
  EXPECT_TRUE(NavigationSystem::Get().HasSurface());
  EXPECT_GT(PathLength(), 20.0f);
}

TEST_F(NavMeshSurfaceTest, ActiveIsTheLatestEnabledSurface) {
  EXPECT_EQ(NavMeshSurface::Active(), surface);
  NavMeshSurface* second = Object("Second", {0, 0, 0})->AddComponent<NavMeshSurface>();
  EXPECT_EQ(NavMeshSurface::Active(), second);
  // Disabling the latest surface hands the role back to the earlier one that is still enabled.
  second->SetEnabled(false);
  EXPECT_EQ(NavMeshSurface::Active(), surface);
  surface->gameObject().SetActive(false);
  // An inactive object takes its surface out just as disabling the component does, and with none
  // left the result is null.
  EXPECT_EQ(NavMeshSurface::Active(), nullptr);
}

TEST_F(NavMeshSurfaceTest, ChildrenOnlyReadsTheSurfacesOwnSubtree) {
  surface->collectObjects = NavCollectObjects::Children;
  // Finding nothing to build from is a success with an empty mesh, not a failure.
  EXPECT_TRUE(surface->BuildNavMesh());
  EXPECT_EQ(NavigationSystem::Get().mesh().PolygonCount(), 0) << "the room is not under the surface";
}

TEST_F(NavMeshSurfaceTest, UnloadingTheSceneDropsTheSurfaceAndTheCrowd) {
  ASSERT_TRUE(surface->BuildNavMesh());
  // Sending the agent puts it in the crowd, so there is something for the unload to remove.
  ASSERT_TRUE(Agent("Customer", kStart)->SetDestination(kGoal));
  EXPECT_EQ(NavigationSystem::Get().crowd().AgentCount(), 1);
  Engine::UnloadScene(scene);
  EXPECT_FALSE(NavigationSystem::Get().HasSurface());
  EXPECT_EQ(NavMeshSurface::Active(), nullptr);
  EXPECT_EQ(NavigationSystem::Get().crowd().AgentCount(), 0);
}

// The authored fields and operations as a scene file names them.
TEST(NavigationTypesTest, SceneFileBuildsTheSurfaceOnStartAndPlacesItsAgents) {
  // Clears what earlier tests left in the process. The types are registered afterwards and before
  // the load, which looks components up by the type names in the text.
  eng::ProcessReset::Run();
  RegisterEngineTypes(Registry::Get());
  RegisterNavigationTypes(Registry::Get());
  Scene scene;
  Scene::SetActive(&scene);
  SceneLoader::LoadText(R"({ "name": "nav", "objects": [
      { "name": "Nav", "components": [ { "type": "NavMeshSurface", "agentRadius": 0.4, "cellSize": 0.1,
          "tileCells": 48, "collectObjects": "All", "buildOnStart": true } ] },
      { "name": "Floor", "scale": [10, 1, 10], "components": [ { "type": "NavMeshFloor", "size": [1, 1] } ] },
      { "name": "Pillar", "position": [0, 1, 0], "components": [ { "type": "NavMeshObstacle", "shape": "Capsule",
          "radius": 1, "height": 2, "carve": true } ] },
      { "name": "Walker", "position": [-3, 0, 0], "components": [ { "type": "NavMeshAgent", "speed": 2,
          "acceleration": 10, "angularSpeed": 360, "stoppingDistance": 0.1, "radius": 0.4, "height": 1.8 } ] }
  ] })",
                        "nav.json", scene);
  auto* nav = scene.Find("Nav")->GetComponent<NavMeshSurface>();
  EXPECT_EQ(nav->Settings().tileCells, 48);
  EXPECT_FLOAT_EQ(nav->agentRadius, 0.4f);
  auto* walker = scene.Find("Walker")->GetComponent<NavMeshAgent>();
  EXPECT_FLOAT_EQ(walker->stoppingDistance, 0.1f);
  // A single step is enough: the surface builds on start, and the walker is on the mesh by the end
  // of it.
  Engine::Step(scene, 1.0f / 60.0f, false);
  EXPECT_TRUE(walker->isOnNavMesh());
  NavMeshPath path;
  ASSERT_TRUE(walker->CalculatePath({3.0f, 0.0f, 0.0f}, path));
  // The straight line is 6. Passing a circle of 1 + 0.4, the pillar's and the agent's radii, takes
  // two tangents of 2.65 and an arc of 1.36, about 6.67 in all.
  EXPECT_GT(path.length(), 6.0f + 0.5f) << "around the pillar";
  const TypeInfo* t = Registry::Get().Find("NavMeshSurface");
  ASSERT_NE(t, nullptr);
  // A scene file can call an operation only by its registered name, so the lookup by text is what
  // is checked.
  EXPECT_NE(t->FindOp("BuildNavMesh"), nullptr);
  // The objects go while the state their components use is still there, and the reset follows.
  scene.Clear();
  eng::ProcessReset::Run();
}

// A surface its file's floors cannot fit, or whose settings cannot build, is a data error
// before the first frame instead of a logged failure and a game without a mesh.
TEST(NavigationTypesTest, SettingsOrFloorsThatCannotBuildAreDataErrors) {
  NavigationSystem::ResetForTests();
  RegisterEngineTypes(Registry::Get());
  RegisterNavigationTypes(Registry::Get());
  // The surface text is spliced in after a field, so it must bring its own leading comma. The
  // floor scale may be a single number or an array of three.
  auto file = [](const std::string& surface, const std::string& floorScale) {
    return R"({"objects": [{"name": "Nav", "components": [{"type": "NavMeshSurface", "buildOnStart": false)" +
           surface + R"(}]}, {"name": "Floor", "scale": )" + floorScale +
           R"(, "components": [{"type": "NavMeshFloor", "size": [1, 1]}]}]})";
  };
  // The path is the JSON pointer the error has to name, down to the field at fault. In the last
  // case tiles are 16 * 0.1 = 1.6 wide, so a floor of 5000 by 5000 needs 3125 on a side, nearly
  // ten million.
  const struct {
    const char* name;
    std::string text;
    const char* path;
  } cases[] = {
      {"zero cell size", file(R"(, "cellSize": 0)", "10"), "/objects/0/components/0/cellSize"},
      {"negative cell size", file(R"(, "cellSize": -0.1)", "10"), "/objects/0/components/0/cellSize"},
      {"tiles too small", file(R"(, "tileCells": 4)", "10"), "/objects/0/components/0/tileCells"},
      {"cells too small for the agent", file(R"(, "agentRadius": 5, "cellSize": 0.01)", "10"),
       "/objects/0/components/0/cellSize"},
      {"floors past the tile budget", file(R"(, "cellSize": 0.1, "tileCells": 16)", "[5000, 1, 5000]"),
       "/objects/0/components/0/tileCells"},
  };
  // Without hooks, and with buildOnStart false in the text, the errors have to come from the load
  // itself and not from a later build.
  Scene scene("nav", /*runsHooks=*/false);
  Scene::SetActive(&scene);
  // Loads the same text with no extra fields first, so each failure below is due to the values its
  // case changes.
  EXPECT_NO_THROW(SceneLoader::LoadText(file("", "10"), "nav.json", scene)) << "the defaults build";
  scene.Clear();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      SceneLoader::LoadText(c.text, "nav.json", scene);
      // Reached only when the load threw nothing. It records a failure without leaving the loop,
      // so the other cases still run.
      ADD_FAILURE() << "no error";
    } catch (const DataError& e) {
      EXPECT_EQ(e.jsonPath(), c.path) << e.what();
    }
  }
  // The scene is a local variable, so the active pointer must not outlive it.
  Scene::SetActive(nullptr);
}

}  // namespace
}  // namespace eng::navtest
