// Tests of navigation agents: arrival, facing, avoidance, enabling and rebuilds under them.
#include "platform/navigation/NavCrowd.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "NavTestScenes.h"
#include "platform/navigation/NavMesh.h"

namespace eng {
namespace {

using navtest::Room;
using navtest::Wall;

// Steps a NavCrowd by hand at a fixed 60 updates a second over small meshes built for each test,
// and checks where its agents go. The fixture sets up the mesh before the crowd that walks on it,
// and each test builds a room before it adds agents. SetDestination only asks for a path; later
// Update calls find it and move the agent, so the tests loop while a path is held or pending.
// Distances are measured on x and z alone.
constexpr float kDt = 1.0f / 60.0f;

float Planar(const glm::vec3& a, const glm::vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

class NavCrowdTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(mesh.Init());
    // The crowd is tied to the mesh, so the mesh must be set up first. Eight is the whole agent
    // pool, which the pool test fills.
    ASSERT_TRUE(crowd.Init(mesh, 8));
  }

  void Build(const NavBuildInput& input) { ASSERT_TRUE(mesh.Rebuild(input)); }

  // Updates until the agent has no path left (or the time runs out); returns the seconds.
  float WalkUntilStopped(NavAgentId agent, float maxSeconds) {
    float t = 0.0f;
    // At least one update runs before the first check. On a timeout the result is maxSeconds or
    // more, so a caller's check that it is below the limit fails.
    do {
      crowd.Update(kDt);
      t += kDt;
    } while ((crowd.HasPath(agent) || crowd.IsPathPending(agent)) && t < maxSeconds);
    return t;
  }

  // Declared before crowd and so destroyed after it, which keeps the mesh alive for as long as the
  // crowd that was given it.
  NavMesh mesh;
  NavCrowd crowd;
};

TEST_F(NavCrowdTest, AgentWalksAroundTheWallAndStopsWithinItsStoppingDistance) {
  NavBuildInput input = Room(10, 10);
  // The last two numbers are half sizes: the wall covers x from -0.5 to 0.5 and z from -6 to 6,
  // right across the straight line to the goal.
  input.obstacles.push_back(Wall({0, 0, 0}, 0.5f, 6.0f));
  Build(input);
  NavAgentDef def;
  def.stoppingDistance = 0.5f;
  const NavAgentId agent = crowd.AddAgent(def, {-5, 0, 0});
  ASSERT_FALSE(agent.IsNull());
  EXPECT_TRUE(crowd.IsOnMesh(agent));
  const glm::vec3 goal(5, 0, 0);
  ASSERT_TRUE(crowd.SetDestination(agent, goal));

  float t = 0.0f;
  float topSpeed = 0.0f;
  bool remainingSeen = false;
  while (t < 20.0f) {
    crowd.Update(kDt);
    t += kDt;
    const glm::vec3 p = crowd.GetPosition(agent);
    ASSERT_FALSE(std::fabs(p.x) < 0.5f && std::fabs(p.z) < 6.0f) << "walked through the wall";
    topSpeed = std::max(topSpeed, glm::length(crowd.GetVelocity(agent)));
    // Read once, on the first update with a path. The straight line is 10 long, so more than 14
    // can only be the length of the way around.
    if (crowd.HasPath(agent) && !remainingSeen) {
      // Along the path, not straight through the wall.
      EXPECT_GT(crowd.GetRemainingDistance(agent), 14.0f);
      remainingSeen = true;
    }
    if (!crowd.HasPath(agent) && !crowd.IsPathPending(agent)) break;
  }
  EXPECT_TRUE(remainingSeen);
  EXPECT_LT(t, 12.0f);  // about 17 units at 3.5 per second
  EXPECT_LE(topSpeed, def.speed + 1e-3f);
  EXPECT_GT(topSpeed, def.speed * 0.9f);
  const float stopped = Planar(crowd.GetPosition(agent), goal);
  EXPECT_LE(stopped, def.stoppingDistance + 0.01f);
  // With a stopping distance of 0.5 the agent must end between 0.3 and 0.51 from the goal.
  EXPECT_GT(stopped, def.stoppingDistance - 0.2f);  // stopped short, did not walk on to the goal
  for (int i = 0; i < 60; ++i) crowd.Update(kDt);
  EXPECT_LT(glm::length(crowd.GetVelocity(agent)), 0.01f);
  // Once the path is gone, the remaining distance is the straight one to the goal.
  EXPECT_NEAR(crowd.GetRemainingDistance(agent), Planar(crowd.GetPosition(agent), goal), 1e-3f);
}

// Where the sides of tile k lie, on x and on z alike.
float TileSide(const NavMeshSettings& s, int k) {
  // Sides lie half a cell below whole multiples of the tile size. With 48 cells of 0.1, side 0 is
  // at -0.05 and side 1 at 4.8 - 0.05 = 4.75.
  return static_cast<float>(k * s.tileCells) * s.cellSize - 0.5f * s.cellSize;
}

struct WalkCase {
  const char* name;
  glm::vec3 from;
  glm::vec3 to;
  float stoppingDistance;
};

// Walks along the lines where tiles meet, just beside them, across them and over a corner
// where four tiles meet: every one arrives, however exactly it follows the seam.
TEST_F(NavCrowdTest, AgentsArriveAlongAndAcrossTileSides) {
  Build(Room(10, 10));
  const float b = TileSide(mesh.Settings(), 0);
  const float far = TileSide(mesh.Settings(), 1);
  // Close enough beside a seam that the walk still runs along it, yet not exactly on it.
  const float d = 0.05f;
  const WalkCase cases[] = {
      {"along x on a side", {-5, 0, b}, {5, 0, b}, 0.0f},
      {"along x just below a side", {-5, 0, b - d}, {5, 0, b - d}, 0.0f},
      {"along x just above a side", {-5, 0, b + d}, {5, 0, b + d}, 0.5f},
      {"along x on the far side", {-8, 0, far}, {8, 0, far}, 0.0f},
      {"back along x on a side", {5, 0, b}, {-5, 0, b}, 0.0f},
      {"along z on a side", {b, 0, -5}, {b, 0, 5}, 0.0f},
      {"along z just left of a side", {b - d, 0, -5}, {b - d, 0, 5}, 0.0f},
      {"along z just right of a side", {b + d, 0, -5}, {b + d, 0, 5}, 0.5f},
      {"back along z on the far side", {far, 0, 8}, {far, 0, -8}, 0.0f},
      {"along the x axis", {-5, 0, 0}, {5, 0, 0}, 0.0f},
      {"along the z axis", {0, 0, -5}, {0, 0, 5}, 0.0f},
      {"across sides", {2, 0, -5}, {2, 0, 5}, 0.0f},
      {"diagonally over a corner", {b - 4, 0, b - 4}, {b + 4, 0, b + 4}, 0.0f},
      {"the other diagonal over a corner", {b - 4, 0, b + 4}, {b + 4, 0, b - 4}, 0.0f},
      {"diagonally over the far corner", {far - 3, 0, far - 3}, {far + 2, 0, far + 2}, 0.0f},
  };
  NavAgentDef def;
  for (const WalkCase& wc : cases) {
    SCOPED_TRACE(wc.name);
    def.stoppingDistance = wc.stoppingDistance;
    const NavAgentId agent = crowd.AddAgent(def, wc.from);
    ASSERT_FALSE(agent.IsNull());
    ASSERT_TRUE(crowd.SetDestination(agent, wc.to));
    // A 10 unit walk at a speed of 3.5 gets 2.86 + 3 = 5.86 seconds.
    const float limit = Planar(wc.from, wc.to) / def.speed + 3.0f;  // and time to speed up and brake
    const float t = WalkUntilStopped(agent, limit);
    EXPECT_FALSE(crowd.HasPath(agent));
    EXPECT_LT(t, limit);
    // A stopping distance of 0 still allows 0.06 from the goal, while 0.5 allows 0.51.
    EXPECT_LE(Planar(crowd.GetPosition(agent), wc.to), std::max(wc.stoppingDistance, 0.05f) + 0.01f);
    // There are more cases than the 8 places in the pool, and an agent left standing would be
    // avoided by the next one.
    crowd.RemoveAgent(agent);
  }
}

TEST_F(NavCrowdTest, FacingTurnsTowardTheMotionAtTheAngularSpeed) {
  Build(Room(10, 10));
  NavAgentDef def;
  def.angularSpeed = 90.0f;
  def.acceleration = 100.0f;  // up to speed at once
  const NavAgentId agent = crowd.AddAgent(def, {-8, 0, 0});
  crowd.SetFacing(agent, 0.0f);  // facing +z; the walk goes along +x (yaw 90)
  ASSERT_TRUE(crowd.SetDestination(agent, {8, 0, 0}));
  float t = 0.0f;
  while (t < 0.5f) {
    crowd.Update(kDt);
    t += kDt;
    // Facing starts at 0, so at 0.5 seconds it may have reached 45 degrees at most. A snap to the
    // direction of motion would break this on an early update.
    EXPECT_LE(crowd.GetFacing(agent), 90.0f * t + 1e-3f);
  }
  // The quarter turn takes one second at 90 degrees a second. After 1.5 seconds in all it is
  // finished, while the 16 unit walk is still under way.
  for (int i = 0; i < 60; ++i) crowd.Update(kDt);
  EXPECT_NEAR(crowd.GetFacing(agent), 90.0f, 1.0f);
}

TEST_F(NavCrowdTest, TwoAgentsPassEachOtherInACorridor) {
  Build(Room(10, 2));  // walkable width 3 between the edge clearances
  NavAgentDef def;
  def.stoppingDistance = 0.2f;
  const glm::vec3 left(-6, 0, 0);
  const glm::vec3 right(6, 0, 0);
  const NavAgentId a = crowd.AddAgent(def, left);
  const NavAgentId b = crowd.AddAgent(def, right);
  ASSERT_TRUE(crowd.SetDestination(a, right));
  ASSERT_TRUE(crowd.SetDestination(b, left));
  float closest = 100.0f;
  // Runs the full ten seconds, not just until one agent stops, so the gap is followed through the
  // whole meeting.
  for (int i = 0; i < 60 * 10; ++i) {
    crowd.Update(kDt);
    closest = std::min(closest, Planar(crowd.GetPosition(a), crowd.GetPosition(b)));
  }
  // The bound is a little under 1 because avoidance may let the two circles overlap slightly.
  EXPECT_GT(closest, 0.8f);  // the radii add up to 1
  EXPECT_LT(Planar(crowd.GetPosition(a), right), 0.5f);
  EXPECT_LT(Planar(crowd.GetPosition(b), left), 0.5f);
}

TEST_F(NavCrowdTest, DisabledAgentKeepsItsPlaceAndIsNotAvoided) {
  Build(Room(10, 10));
  const NavAgentId agent = crowd.AddAgent(NavAgentDef{}, {0, 0, 0});
  ASSERT_TRUE(crowd.SetDestination(agent, {5, 0, 0}));
  for (int i = 0; i < 30; ++i) crowd.Update(kDt);
  const glm::vec3 stoppedAt = crowd.GetPosition(agent);
  EXPECT_GT(stoppedAt.x, 0.5f);

  crowd.SetEnabled(agent, false);
  EXPECT_FALSE(crowd.IsEnabled(agent));
  EXPECT_FALSE(crowd.IsOnMesh(agent));
  EXPECT_FALSE(crowd.HasPath(agent));
  EXPECT_EQ(crowd.GetVelocity(agent), glm::vec3(0.0f));
  // A disabled agent refuses a destination outright and does not keep it for later.
  EXPECT_FALSE(crowd.SetDestination(agent, {-5, 0, 0}));
  // Another agent walks straight through the spot without turning aside.
  const NavAgentId walker = crowd.AddAgent(NavAgentDef{}, {stoppedAt.x - 4, 0, stoppedAt.z});
  ASSERT_TRUE(crowd.SetDestination(walker, {stoppedAt.x + 4, 0, stoppedAt.z}));
  float drift = 0.0f;
  for (int i = 0; i < 60 * 4; ++i) {
    crowd.Update(kDt);
    drift = std::max(drift, std::fabs(crowd.GetPosition(walker).z - stoppedAt.z));
  }
  // Getting around an agent would take a sidestep far wider than 0.05, as the two radii add up to
  // 1.
  EXPECT_LT(drift, 0.05f);
  EXPECT_EQ(crowd.GetPosition(agent), stoppedAt);

  crowd.RemoveAgent(walker);
  // Enabling puts the agent back on the mesh where it stood, but its old path stays gone and a new
  // destination is needed.
  crowd.SetEnabled(agent, true);
  EXPECT_TRUE(crowd.IsOnMesh(agent));
  EXPECT_FALSE(crowd.HasPath(agent));
  EXPECT_LT(Planar(crowd.GetPosition(agent), stoppedAt), 1e-3f);
}

TEST_F(NavCrowdTest, RebuildPlacesAgentsOnTheNewSurfaceAndWalkersGoOn) {
  NavBuildInput input = Room(10, 10);
  Build(input);
  const NavAgentId stander = crowd.AddAgent(NavAgentDef{}, {-5, 0, 5});
  const NavAgentId walker = crowd.AddAgent(NavAgentDef{}, {-8, 0, -5});
  const glm::vec3 goal(8, 0, -5);
  ASSERT_TRUE(crowd.SetDestination(walker, goal));
  for (int i = 0; i < 30; ++i) crowd.Update(kDt);

  // A pillar now stands where the first agent is, and a wall blocks the walker's line.
  input.obstacles.push_back(Wall({-5, 0, 5}, 0.6f, 0.6f));
  input.obstacles.push_back(Wall({0, 0, -5}, 0.5f, 3.0f));
  ASSERT_TRUE(mesh.Rebuild(input));
  // No update runs between the rebuild and these checks, so the rebuild itself must already have
  // moved the agent.
  const glm::vec3 moved = crowd.GetPosition(stander);
  EXPECT_TRUE(crowd.IsOnMesh(stander));
  EXPECT_TRUE(mesh.IsOnMesh(moved));
  // Out of the pillar by the agent radius, less what the outline may stray from the voxels.
  const float outside = std::hypot(std::max(std::fabs(moved.x + 5) - 0.6f, 0.0f),
                                   std::max(std::fabs(moved.z - 5) - 0.6f, 0.0f));
  // outside is the distance from the pillar's square footprint, 0 when inside it. At (-3.9, 5),
  // for instance, x gives 1.1 - 0.6 = 0.5 and z gives 0.
  EXPECT_GE(outside, 0.5f - mesh.Settings().maxEdgeError * mesh.Settings().cellSize);
  // Bounds the move from above, so the agent lands beside the pillar and not somewhere far off.
  EXPECT_LT(Planar(moved, {-5, 0, 5}), 1.5f);

  bool crossedWall = false;
  float t = 0.0f;
  // The walker gets no new SetDestination: the loop only runs on if its destination outlived the
  // rebuild.
  while ((crowd.HasPath(walker) || crowd.IsPathPending(walker)) && t < 15.0f) {
    crowd.Update(kDt);
    t += kDt;
    const glm::vec3 p = crowd.GetPosition(walker);
    crossedWall = crossedWall || (std::fabs(p.x) < 0.5f && std::fabs(p.z + 5) < 3.0f);
  }
  EXPECT_FALSE(crossedWall);
  EXPECT_LT(Planar(crowd.GetPosition(walker), goal), 0.1f);
}

TEST_F(NavCrowdTest, PoolIsFixedAndRemovedAgentsReadAsAbsent) {
  Build(Room(5, 5));
  NavAgentId ids[8];
  for (NavAgentId& id : ids) {
    // All eight stand on the same point, which adding allows.
    id = crowd.AddAgent(NavAgentDef{}, {0, 0, 0});
    ASSERT_FALSE(id.IsNull());
  }
  // A full pool answers with a null id.
  EXPECT_TRUE(crowd.AddAgent(NavAgentDef{}, {0, 0, 0}).IsNull());
  crowd.RemoveAgent(ids[3]);
  EXPECT_FALSE(crowd.IsValid(ids[3]));
  EXPECT_FALSE(crowd.SetDestination(ids[3], {1, 0, 1}));
  EXPECT_EQ(crowd.GetPosition(ids[3]), glm::vec3(0.0f));
  // Only one place is free, the one ids[3] gave up. The new agent must still get a different id,
  // or the old id would now reach it.
  const NavAgentId again = crowd.AddAgent(NavAgentDef{}, {1, 0, 1});
  ASSERT_FALSE(again.IsNull());
  EXPECT_FALSE(again == ids[3]);
  EXPECT_FALSE(crowd.IsValid(ids[3]));
  EXPECT_EQ(crowd.AgentCount(), 8);
}

TEST_F(NavCrowdTest, OffSurfaceDestinationsAndWarps) {
  Build(Room(5, 5));
  const NavAgentId agent = crowd.AddAgent(NavAgentDef{}, {0, 0, 0});
  // The floor ends at 5, so there is no surface near x = 40 to walk to.
  EXPECT_FALSE(crowd.SetDestination(agent, {40, 0, 0}));
  EXPECT_FALSE(crowd.HasPath(agent));
  EXPECT_TRUE(crowd.Warp(agent, {2, 0, 2}));
  EXPECT_LT(Planar(crowd.GetPosition(agent), {2, 0, 2}), 1e-3f);
  EXPECT_FALSE(crowd.Warp(agent, {40, 0, 0}));
  // A failed warp does not leave the agent where it was: it is off the mesh until a later warp
  // finds the surface.
  EXPECT_FALSE(crowd.IsOnMesh(agent));
  EXPECT_TRUE(crowd.Warp(agent, {-2, 0, 1}));
  EXPECT_TRUE(crowd.IsOnMesh(agent));
  EXPECT_TRUE(crowd.SetDestination(agent, {2, 0, 1}));
  WalkUntilStopped(agent, 5.0f);
  EXPECT_LT(Planar(crowd.GetPosition(agent), {2, 0, 1}), 0.1f);
}

}  // namespace
}  // namespace eng
