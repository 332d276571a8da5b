// Tests of the navigation surface: obstacles, clearance, rebuilds and path queries.
#include "platform/navigation/NavMesh.h"

#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "NavTestScenes.h"
#include "platform/Log.h"
#include "platform/navigation/NavPathSampler.h"
#include "platform/navigation/NavTileBuilder.h"

namespace eng {
namespace {

using navtest::Room;
using navtest::SegmentCrossesRect;
using navtest::Wall;

// Exercises the navigation surface end to end: a test fills a NavBuildInput with floors, obstacles
// or triangles, hands it to Rebuild, then reads the result through path, sampling and on-mesh
// queries. The fixture gives each test its own mesh, already initialised but not built, and a path
// object that successive queries overwrite. Rebuild must come before a query that expects to find
// something, and a test that needs other settings calls Init again first. Expected numbers follow
// from the geometry, mostly an obstacle or floor edge moved by the agent radius of 0.5.
class NavMeshTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(mesh.Init()); }

  NavMesh mesh;
  NavPath path;
};

TEST_F(NavMeshTest, PathGoesAroundAnObstacleAndArrives) {
  NavBuildInput input = Room(10, 10);
  input.obstacles.push_back(Wall({0, 0, 0}, 0.5f, 6.0f));  // x in [-0.5, 0.5], z in [-6, 6]
  ASSERT_TRUE(mesh.Rebuild(input));
  const glm::vec3 from(-5, 0, 0);
  const glm::vec3 to(5, 0, 0);
  ASSERT_TRUE(mesh.CalculatePath(from, to, path));
  EXPECT_EQ(path.status, NavPathStatus::Complete);
  // Start and end alone would be a straight line through the wall, so a detour needs at least one
  // corner between them.
  ASSERT_GE(path.corners.size(), 3u);
  EXPECT_LT(glm::distance(path.corners.front(), from), 0.02f);  // on the floor's own height
  EXPECT_LT(glm::distance(path.corners.back(), to), 0.02f);
  for (size_t i = 1; i < path.corners.size(); ++i) {
    EXPECT_FALSE(SegmentCrossesRect(path.corners[i - 1], path.corners[i], -0.5f, 0.5f, -6.0f, 6.0f))
        << "segment " << i;
  }
  // Around an end of the wall, keeping the agent radius: at least twice the way to (0, ±6.5).
  EXPECT_GT(path.Length(), 2.0f * std::sqrt(25.0f + 6.5f * 6.5f) - 0.1f);
  // A route by the corners (-1, 6.5) and (1, 6.5) of the widened wall measures about 17.3, so 19
  // leaves room for the coarseness of the cells but not for a needless detour.
  EXPECT_LT(path.Length(), 19.0f);

  std::vector<glm::vec3> points;
  SampleNavPath(path, 1.0f, points);
  EXPECT_EQ(points.front(), path.corners.front());
  EXPECT_EQ(points.back(), path.corners.back());
  // The start, one point per whole step and the end: a length of 17.3 gives 1 + 17 + 1 = 19
  // points. The formula needs a length that is not a whole number of steps, because the sampler
  // then merges the last step with the end.
  EXPECT_EQ(points.size(), static_cast<size_t>(std::floor(path.Length())) + 2);
  // The step is measured along the path, so a chord that cuts a corner is shorter than 1 and never
  // longer; the small term covers rounding.
  for (size_t i = 1; i < points.size(); ++i) EXPECT_LE(glm::distance(points[i - 1], points[i]), 1.0f + 1e-4f);
}

TEST_F(NavMeshTest, RebuildWithoutTheWallOpensThePassage) {
  NavBuildInput input = Room(10, 10);
  input.obstacles.push_back(Wall({0, 0, 0}, 0.5f, 10.0f));  // splits the room in two
  ASSERT_TRUE(mesh.Rebuild(input));
  const uint32_t version = mesh.BuildVersion();
  const glm::vec3 from(-5, 0, 0);
  const glm::vec3 to(5, 0, 0);
  ASSERT_TRUE(mesh.CalculatePath(from, to, path));
  // CalculatePath returns true for a path that falls short of the goal as well, so only the status
  // tells the two outcomes apart.
  EXPECT_EQ(path.status, NavPathStatus::Partial);
  EXPECT_LT(path.corners.back().x, -0.5f);  // stops on its own side

  input.obstacles.clear();
  ASSERT_TRUE(mesh.Rebuild(input));
  EXPECT_GT(mesh.BuildVersion(), version);
  ASSERT_TRUE(mesh.CalculatePath(from, to, path));
  EXPECT_EQ(path.status, NavPathStatus::Complete);
  EXPECT_NEAR(path.Length(), 10.0f, 0.05f);
  EXPECT_EQ(path.corners.size(), 2u);
}

TEST_F(NavMeshTest, RebuildRedoesOnlyTheTilesWhoseInputChanged) {
  NavBuildInput input = Room(20, 20);  // 40 × 40: at least 7 × 7 tiles of 6.4
  input.obstacles.push_back(Wall({3, 0, 3}, 1.0f, 1.0f));  // inside tile (0, 0)
  ASSERT_TRUE(mesh.Rebuild(input));
  const int tiles = mesh.TileCount();
  EXPECT_GE(tiles, 49);
  // The first build has no earlier tiles to keep, so the count of rebuilt tiles must cover all of
  // them.
  EXPECT_GE(mesh.RebuiltTileCount(), tiles);
  const uint32_t version = mesh.BuildVersion();

  ASSERT_TRUE(mesh.Rebuild(input));
  // An equal input redoes nothing and leaves the version alone, so a changed version means a
  // changed surface.
  EXPECT_EQ(mesh.RebuiltTileCount(), 0);
  EXPECT_EQ(mesh.BuildVersion(), version);

  input.obstacles.clear();
  ASSERT_TRUE(mesh.Rebuild(input));
  EXPECT_GE(mesh.RebuiltTileCount(), 1);
  // Four is the case where the box's reach crosses one tile border on each axis: its own tile, two
  // side neighbours and the diagonal one.
  EXPECT_LE(mesh.RebuiltTileCount(), 4);  // the tile and neighbours within the agent's reach
  EXPECT_GT(mesh.BuildVersion(), version);
  EXPECT_TRUE(mesh.IsOnMesh({3, 0, 3}));
  ASSERT_TRUE(mesh.CalculatePath({-15, 0, -15}, {15, 0, 15}, path));
  // The straight line from corner to corner passes through (3, 0, 3), where the box stood, so a
  // leftover of it in any tile would lengthen the path.
  EXPECT_NEAR(path.Length(), std::sqrt(2.0f) * 30.0f, 0.1f);
}

TEST_F(NavMeshTest, TilesUnderALockedRoomsCoverAreSkippedWithTheSamePaths) {
  // One cover over the left half closes whole tiles there; eight strips over the same ground
  // close none (each is narrower than a tile), so every tile of that surface is built.
  NavBuildInput covered = Room(20, 20);
  covered.obstacles.push_back(Wall({-10, 0, 0}, 8.0f, 18.0f));
  NavBuildInput strips = Room(20, 20);
  for (int i = 0; i < 8; ++i) {  // [-18, -2] in overlapping strips
    // Inner edges are pushed out by 0.05 so that neighbours overlap by 0.1 and leave no crack;
    // strip 1 spans -16.05 to -13.95. The outermost edges stay at exactly -18 and -2, or the two
    // surfaces would differ.
    const float lo = -18.0f + 2.0f * static_cast<float>(i) - (i > 0 ? 0.05f : 0.0f);
    const float hi = -16.0f + 2.0f * static_cast<float>(i) + (i < 7 ? 0.05f : 0.0f);
    strips.obstacles.push_back(Wall({0.5f * (lo + hi), 0, 0}, 0.5f * (hi - lo), 18.0f));
  }
  const NavMeshSettings settings;
  const NavTileBuilder coverBuilder(settings, covered), stripBuilder(settings, strips);
  int minX, minZ, maxX, maxZ, closedUnderCover = 0, closedUnderStrips = 0;
  // Both inputs have the same floor, so one range serves both builders. Its upper bounds are
  // inclusive.
  coverBuilder.TileRange(minX, minZ, maxX, maxZ);
  for (int z = minZ; z <= maxZ; ++z)
    for (int x = minX; x <= maxX; ++x) {
      closedUnderCover += coverBuilder.TileIsClosed(x, z);
      closedUnderStrips += stripBuilder.TileIsClosed(x, z);
    }
  // A closed tile needs its 6.4 plus a reach of 1.2 on both sides, 8.8 in all, under a single
  // cover. The cover is 16 wide and 36 long, which takes one column of four such tiles.
  EXPECT_EQ(closedUnderCover, 4);  // one column of tiles lies wholly under it, with its reach
  EXPECT_EQ(closedUnderStrips, 0);

  NavMesh stripMesh;
  ASSERT_TRUE(stripMesh.Init());
  ASSERT_TRUE(mesh.Rebuild(covered));
  ASSERT_TRUE(stripMesh.Rebuild(strips));
  EXPECT_EQ(mesh.PolygonCount(), stripMesh.PolygonCount());
  const glm::vec3 ends[][2] = {{{1, 0, -19}, {19, 0, 19}},  {{1.5f, 0, 0}, {18, 0, 0}},
                               {{5, 0, 19.5f}, {5, 0, -19.5f}}, {{-19, 0, 19.5f}, {19, 0, -19.5f}},
                               {{-10, 0, 0}, {10, 0, 0}}};  // the last starts under the cover
  for (const auto& e : ends) {
    NavPath other;
    const bool found = mesh.CalculatePath(e[0], e[1], path);
    ASSERT_EQ(found, stripMesh.CalculatePath(e[0], e[1], other));
    // When neither mesh finds a path the answers already agree, and there are no corners to
    // compare.
    if (!found) continue;
    EXPECT_EQ(path.status, other.status);
    // This has to stop the test on a mismatch, since the loop below indexes both lists by the
    // length of the first.
    ASSERT_EQ(path.corners.size(), other.corners.size());
    for (size_t i = 0; i < path.corners.size(); ++i) EXPECT_LT(glm::distance(path.corners[i], other.corners[i]), 1e-4f);
  }
  // The comparisons above would also pass if both meshes were wrong in the same way, so these two
  // probes pin the surface to the layout itself.
  EXPECT_FALSE(mesh.IsOnMesh({-10, 0, 0}));
  EXPECT_TRUE(mesh.IsOnMesh({10, 0, 0}));
}

TEST_F(NavMeshTest, FailedRebuildKeepsThePreviousSurface) {
  NavMeshSettings settings;
  settings.maxTiles = 16;
  // Replaces the default settings from SetUp, and has to precede the build that should obey the
  // limit.
  ASSERT_TRUE(mesh.Init(settings));
  // A floor 20 wide spans at least four tiles of 6.4 on each axis, so this room already takes up
  // the limit of 16. The one below, 100 wide, needs at least 16 on each axis, or 256.
  ASSERT_TRUE(mesh.Rebuild(Room(10, 10)));
  Log::StartCapture();
  EXPECT_FALSE(mesh.Rebuild(Room(50, 50)));  // needs far more than 16 tiles
  Log::StopCapture();
  EXPECT_EQ(Log::Captured().size(), 1u);
  // This point lies in both rooms and the next one only in the larger, so it takes the pair to
  // show that the old surface is the one still in place.
  EXPECT_TRUE(mesh.IsOnMesh({5, 0, 5}));
  EXPECT_FALSE(mesh.IsOnMesh({30, 0, 30}));
  Log::ResetForTests();
}

TEST_F(NavMeshTest, FloorsFarOffOrNotFiniteFailTheBuildAndKeepTheSurface) {
  // Built once, ahead of the loop, so the same surface has to outlast every failed build.
  ASSERT_TRUE(mesh.Rebuild(Room(10, 10)));
  // NaN is false in every ordered comparison, so a check that only asks whether a value exceeds a
  // limit would let it pass; it needs its own entry beside the infinite and the huge finite ones.
  for (const float far : {1e30f, -1e30f, 3e9f, INFINITY, NAN}) {
    SCOPED_TRACE(far);
    NavBuildInput input = Room(10, 10);
    input.floors.front().center.x = far;  // tile indices past any int
    Log::StartCapture();
    EXPECT_FALSE(mesh.Rebuild(input));
    Log::StopCapture();
    EXPECT_EQ(Log::Captured().size(), 1u);
    Log::ResetForTests();
    EXPECT_TRUE(mesh.IsOnMesh({5, 0, 5})) << "the previous surface stays";
  }
}

struct SurfaceCase {
  const char* name;
  NavObstacle obstacle;
  glm::vec3 probe;
  bool onMesh;
};

// Sets both the box extents and the circle radius whatever the shape, so table rows differ only in
// what they test. The box reaches 3 along x and 0.5 along z before it is turned.
NavObstacle Obstacle(NavObstacleShape shape, float minY, float maxY, float rotation = 0.0f) {
  NavObstacle o;
  o.shape = shape;
  o.halfExtents = {3.0f, 0.5f};
  o.radius = 1.0f;
  o.rotation = rotation;
  o.minY = minY;
  o.maxY = maxY;
  return o;
}

// A 20 × 20 room with one obstacle at its centre; the agent radius is 0.5.
TEST_F(NavMeshTest, ObstaclesBlockWhereTheyMeetTheStandingSpace) {
  const NavObstacleShape box = NavObstacleShape::Box;
  const NavObstacleShape circle = NavObstacleShape::Circle;
  // With the agent radius the box blocks up to |x| = 3.5 and |z| = 1.0, so z = 0.8 is closed and
  // 1.3 open. A quarter turn swaps those spans. The circle blocks up to 1.5, between the probes at
  // 1.2 and 1.8, and the floor itself ends for the agent at 9.5, short of 9.7. Probes keep some
  // distance from these limits because the surface is built from cells.
  const SurfaceCase cases[] = {
      {"open floor", Obstacle(box, 0, 1), {5, 0, 5}, true},
      {"standing box", Obstacle(box, 0, 1), {2.5f, 0, 0}, false},
      {"within the radius of a box", Obstacle(box, 0, 1), {0, 0, 0.8f}, false},
      {"beyond the radius of a box", Obstacle(box, 0, 1), {0, 0, 1.3f}, true},
      {"at head height", Obstacle(box, 1.5f, 2.5f), {0, 0, 0}, false},
      {"overhead, above the agent", Obstacle(box, 2.5f, 3.0f), {0, 0, 0}, true},
      {"below the floor", Obstacle(box, -1.0f, -0.2f), {0, 0, 0}, true},
      {"box turned 90 degrees", Obstacle(box, 0, 1, 90.0f), {0, 0, 2.5f}, false},
      {"turned box leaves its old span", Obstacle(box, 0, 1, 90.0f), {2.5f, 0, 0}, true},
      {"circle", Obstacle(circle, 0, 1), {0, 0, 1.2f}, false},
      {"beside a circle", Obstacle(circle, 0, 1), {0, 0, 1.8f}, true},
      {"near the floor edge", Obstacle(box, 0, 1), {9.7f, 0, 5}, false},
      {"above the floor", Obstacle(box, 0, 1), {5, 1.0f, 5}, true},
      {"far above the floor", Obstacle(box, 0, 1), {5, 5.0f, 5}, false},
      {"outside the floor", Obstacle(box, 0, 1), {12, 0, 0}, false},
  };
  for (const SurfaceCase& sc : cases) {
    SCOPED_TRACE(sc.name);
    // A new input for each row, so that obstacles do not pile up from one case to the next.
    NavBuildInput input = Room(10, 10);
    input.obstacles.push_back(sc.obstacle);
    ASSERT_TRUE(mesh.Rebuild(input));
    EXPECT_EQ(mesh.IsOnMesh(sc.probe), sc.onMesh);
  }
}

// One floor and the agent radius to build it with; half.y is the extent along z.
struct EdgeCase {
  glm::vec3 center;
  glm::vec2 half;
  float agentRadius;
};

// Floors whose edges lie on whole cells: the walkable edge keeps the agent radius from each of
// them, on both sides of both axes, to within a quarter cell.
TEST_F(NavMeshTest, WalkableEdgeLiesTheAgentRadiusInsideEveryFloorEdge) {
  const EdgeCase cases[] = {
      {{0, 0, 0}, {10, 10}, 0.5f},
      {{0, 0, 0}, {4, 7}, 0.5f},
      {{3.2f, 0, -1.4f}, {5, 3}, 0.5f},
      {{0, 0, 0}, {10, 10}, 0.3f},
      {{-6.4f, 0, 6.4f}, {2.6f, 4}, 0.7f},
  };
  for (const EdgeCase& ec : cases) {
    SCOPED_TRACE(::testing::Message() << "floor at (" << ec.center.x << ", " << ec.center.z
                                      << ") half (" << ec.half.x << ", " << ec.half.y
                                      << ") radius " << ec.agentRadius);
    NavMeshSettings settings;
    settings.agentRadius = ec.agentRadius;
    // The radius is part of the settings, so each case has to initialise again before it builds.
    ASSERT_TRUE(mesh.Init(settings));
    NavBuildInput input;
    input.floors.push_back(NavFloorRect{ec.center, ec.half});
    ASSERT_TRUE(mesh.Rebuild(input));
    const float tolerance = 0.25f * settings.cellSize;
    const float inX = ec.half.x - ec.agentRadius;
    const float inZ = ec.half.y - ec.agentRadius;
    for (const float side : {-1.0f, 1.0f}) {
      // From a point a unit beyond the edge, a little off its middle (away from corners).
      glm::vec3 onSurface;
      // The probe lies 1 plus the agent radius from the walkable edge, so the search distance of 2
      // works only for radii below 1. In the first case it stands at 11 and the edge at 9.5.
      const glm::vec3 beyondX = ec.center + glm::vec3(side * (ec.half.x + 1), 0, 0.3f);
      ASSERT_TRUE(mesh.SamplePosition(beyondX, 2.0f, onSurface));
      // The nearest point on a straight edge differs from the probe only across that edge, so this
      // one coordinate measures where the edge lies. For the floor at 3.2 with half width 5 it is
      // 3.2 + 4.5 = 7.7.
      EXPECT_NEAR(onSurface.x, ec.center.x + side * inX, tolerance) << "x side " << side;
      const glm::vec3 beyondZ = ec.center + glm::vec3(0.3f, 0, side * (ec.half.y + 1));
      ASSERT_TRUE(mesh.SamplePosition(beyondZ, 2.0f, onSurface));
      EXPECT_NEAR(onSurface.z, ec.center.z + side * inZ, tolerance) << "z side " << side;
    }
  }
}

TEST_F(NavMeshTest, SamplePositionFindsTheNearestSurfacePointWithinReach) {
  NavBuildInput input = Room(10, 10);
  input.obstacles.push_back(Wall({0, 0, 0}, 1.0f, 1.0f));  // clear from |x| or |z| >= 1.5
  ASSERT_TRUE(mesh.Rebuild(input));
  glm::vec3 onSurface;
  // The probe is inside the blocked margin: the way out along z is 0.3 and along x 1.3, so the
  // answer keeps x and moves z to 1.5.
  ASSERT_TRUE(mesh.SamplePosition({0.2f, 0, 1.2f}, 1.0f, onSurface));
  EXPECT_NEAR(onSurface.x, 0.2f, 0.25f);
  EXPECT_NEAR(onSurface.z, 1.5f, 0.25f);
  EXPECT_TRUE(mesh.IsOnMesh(onSurface));
  EXPECT_FALSE(mesh.SamplePosition({0, 0, 0}, 1.0f, onSurface));  // 1.5 away
  ASSERT_TRUE(mesh.SamplePosition({3, 0.5f, 3}, 1.0f, onSurface));
  EXPECT_NEAR(onSurface.y, 0.0f, 0.15f);
}

TEST_F(NavMeshTest, QueriesOnAnEmptySurfaceFindNothing) {
  // A stale corner, to show that a failed query empties the output and does not leave an old path
  // behind.
  path.corners.push_back(glm::vec3(1.0f));
  EXPECT_FALSE(mesh.CalculatePath({0, 0, 0}, {1, 0, 0}, path));  // never built
  EXPECT_TRUE(path.corners.empty());
  // An input with no floors is a valid build that yields zero polygons, unlike the failed builds
  // above.
  ASSERT_TRUE(mesh.Rebuild(NavBuildInput{}));
  EXPECT_EQ(mesh.PolygonCount(), 0);
  EXPECT_FALSE(mesh.CalculatePath({0, 0, 0}, {1, 0, 0}, path));
  EXPECT_EQ(path.status, NavPathStatus::Invalid);
  glm::vec3 onSurface;
  EXPECT_FALSE(mesh.SamplePosition({0, 0, 0}, 5.0f, onSurface));
}

TEST_F(NavMeshTest, FloorsAtDifferentHeightsJoinByRampsOfTriangles) {
  NavBuildInput input;
  input.floors.push_back(NavFloorRect{{-6, 0, 0}, {4, 3}});
  input.floors.push_back(NavFloorRect{{6, 1.5f, 0}, {4, 3}});
  // A ramp from x = -2 (height 0) to x = 2 (height 1.5): slope about 20 degrees.
  const glm::vec3 a(-2, 0, -3), b(2, 1.5f, -3), c(2, 1.5f, 3), d(-2, 0, 3);
  // Two triangles sharing the diagonal a-c make the ramp, whose ends meet the floor edges at x =
  // -2 and x = 2 at matching heights.
  input.triangles.push_back({a, b, c});
  input.triangles.push_back({a, c, d});
  ASSERT_TRUE(mesh.Rebuild(input));
  ASSERT_TRUE(mesh.CalculatePath({-8, 0, 0}, {8, 1.5f, 0}, path));
  EXPECT_EQ(path.status, NavPathStatus::Complete);
  EXPECT_NEAR(path.corners.back().y, 1.5f, 0.2f);

  // The same step without the ramp cannot be climbed.
  input.triangles.clear();
  ASSERT_TRUE(mesh.Rebuild(input));
  ASSERT_TRUE(mesh.CalculatePath({-8, 0, 0}, {8, 1.5f, 0}, path));
  // With the triangles gone nothing walkable lies between x = -2 and x = 2, so the path can only
  // approach the goal.
  EXPECT_EQ(path.status, NavPathStatus::Partial);
}

}  // namespace
}  // namespace eng
