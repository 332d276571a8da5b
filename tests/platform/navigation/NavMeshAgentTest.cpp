// Tests of NavMeshAgent through the frame loop: path queries, walking, avoidance, enabling.
#include "platform/navigation/NavMeshAgent.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

#include "NavSceneFixture.h"
#include "NavTestScenes.h"
#include "platform/navigation/NavMeshUtility.h"

namespace eng::navtest {
namespace {

// Drives NavMeshAgent components by running whole frames and compares their transforms, velocities
// and paths with a room whose wall is known. The fixture lays the floor and wall and then builds
// the surface, since a build reads the objects present at that time. Path queries work without the
// crowd, while SetDestination makes the agent join it, and disabling makes it leave. The last
// fixture skips the build to cover a destination given too early.
float Planar(const glm::vec3& a, const glm::vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// A 20 × 20 room with a wall 1 thick across x = 0 from z = -6 to 6.
class NavMeshAgentTest : public NavSceneTest {
 protected:
  void SetUp() override {
    NavSceneTest::SetUp();
    Floor("Floor", 0.0f, 0.0f, 20.0f, 20.0f);
    // The last two numbers are full sizes: 1 on x and 12 on z, which InsideWall tests as halves of
    // 0.5 and 6.
    Block("Wall", 0.0f, 0.0f, 1.0f, 12.0f);
    ASSERT_TRUE(surface->BuildNavMesh());
  }
  static bool InsideWall(const glm::vec3& p) { return std::fabs(p.x) < 0.5f && std::fabs(p.z) < 6.0f; }
};

TEST_F(NavMeshAgentTest, PathGoesAroundTheWallAndIsSampledAtUnitSteps) {
  NavMeshAgent* guide = Agent("Guide", {-5.0f, 0.0f, 0.0f});
  NavMeshPath path;
  ASSERT_TRUE(guide->CalculatePath({5.0f, 0.0f, 0.0f}, path));
  EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete);
  const std::vector<glm::vec3>& corners = path.corners();
  // A straight path has two corners, so a way around needs at least one more between start and
  // goal.
  ASSERT_GE(corners.size(), 3u);
  EXPECT_LT(Planar(corners.front(), {-5, 0, 0}), 0.05f);
  EXPECT_LT(Planar(corners.back(), {5, 0, 0}), 0.05f);
  for (size_t i = 1; i < corners.size(); ++i)
    EXPECT_FALSE(SegmentCrossesRect(corners[i - 1], corners[i], -0.5f, 0.5f, -6.0f, 6.0f)) << "segment " << i;
  // From (-5, 0) to the wall's end at z = 6 and on to (5, 0) is 2 * sqrt(61), about 15.6, even
  // without keeping clear of the wall.
  EXPECT_GT(path.length(), 2.0f * std::sqrt(25.0f + 36.0f));  // via the wall's end at least

  std::vector<glm::vec3> points;
  NavMeshUtility::SamplePath(path, 1.0f, points);
  // One point for each whole unit from 0 on, plus the end of the path. A length of 17.3 gives the
  // points 0 to 17, which are 18, and the end makes 19, or 17 + 2.
  ASSERT_EQ(points.size(), static_cast<size_t>(std::floor(path.length())) + 2);
  EXPECT_EQ(points.front(), corners.front());
  EXPECT_EQ(points.back(), corners.back());
  // Steps are measured along the path, so the straight distance between two points is shorter than
  // 1 where a corner lies between them.
  for (size_t i = 1; i + 1 < points.size(); ++i)
    EXPECT_LE(glm::distance(points[i - 1], points[i]), 1.0f + 1e-4f) << "chords of 1-unit steps";

  EXPECT_TRUE(guide->agentId().IsNull()) << "path queries do not join the crowd";
  EXPECT_EQ(NavigationSystem::Get().crowd().AgentCount(), 0);

  // The query starts where the transform stands.
  guide->transform().SetPosition({-5.0f, 0.0f, 4.0f});
  ASSERT_TRUE(guide->CalculatePath({5.0f, 0.0f, 0.0f}, path));
  EXPECT_LT(Planar(path.corners().front(), {-5, 0, 4}), 0.05f);
}

TEST_F(NavMeshAgentTest, PathQueriesFailOffTheSurfaceAndWhenDisabled) {
  NavMeshAgent* guide = Agent("Guide", {-5.0f, 0.0f, 0.0f});
  NavMeshPath path;
  EXPECT_FALSE(guide->CalculatePath({30.0f, 0.0f, 0.0f}, path)) << "off the floor";
  EXPECT_TRUE(path.corners().empty());
  guide->SetEnabled(false);
  EXPECT_FALSE(guide->CalculatePath({5.0f, 0.0f, 0.0f}, path));
  // Starts with a stale point, to show that sampling clears the output and does not add to it.
  std::vector<glm::vec3> points{glm::vec3(1.0f)};
  NavMeshUtility::SamplePath(path, 1.0f, points);
  EXPECT_TRUE(points.empty()) << "an empty path samples to nothing";
}

TEST_F(NavMeshAgentTest, AgentWalksAroundTheWallArrivesAndFacesWhereItWalks) {
  NavMeshAgent* agent = Agent("Customer", {-5.0f, 0.0f, 0.0f});
  agent->stoppingDistance = 0.3f;
  const glm::vec3 goal(5.0f, 0.0f, 0.0f);
  ASSERT_TRUE(agent->SetDestination(goal));
  // The agent has joined the crowd within SetDestination itself, before a frame has run.
  EXPECT_FALSE(agent->agentId().IsNull());
  EXPECT_TRUE(agent->isOnNavMesh());
  float t = 0.0f;
  bool facingChecked = false;
  while ((agent->hasPath() || agent->pathPending()) && t < 20.0f) {
    Frames(1);
    t += kFrame;
    const Transform& tr = agent->transform();
    ASSERT_FALSE(InsideWall(tr.position())) << "walked through the wall";
    const glm::vec3 v = agent->velocity();
    EXPECT_LE(glm::length(v), agent->speed + 1e-3f);
    // Waits a second for the first turn to finish and asks for real speed, since normalizing a
    // velocity near zero gives no usable direction. A dot product of 0.9 allows about 26 degrees.
    if (!facingChecked && t > 1.0f && glm::length(v) > 3.0f) {
      EXPECT_GT(glm::dot(tr.forward(), glm::normalize(v)), 0.9f) << "the transform faces the motion";
      facingChecked = true;
    }
  }
  EXPECT_TRUE(facingChecked);
  EXPECT_LT(t, 12.0f);
  EXPECT_LE(Planar(agent->transform().position(), goal), agent->stoppingDistance + 0.05f);
  EXPECT_NEAR(agent->destination().x, goal.x, 0.05f);
  Frames(60);
  EXPECT_LT(glm::length(agent->velocity()), 0.01f);
  EXPECT_NEAR(agent->remainingDistance(), Planar(agent->transform().position(), goal), 1e-3f);
}

TEST_F(NavMeshAgentTest, TwoAgentsWalkingTowardEachOtherStepAside) {
  // Both walk along z = 8, past the wall's end at z = 6, so they meet head on with free floor
  // around them.
  NavMeshAgent* a = Agent("A", {-6.0f, 0.0f, 8.0f});
  NavMeshAgent* b = Agent("B", {6.0f, 0.0f, 8.0f});
  ASSERT_TRUE(a->SetDestination({6.0f, 0.0f, 8.0f}));
  ASSERT_TRUE(b->SetDestination({-6.0f, 0.0f, 8.0f}));
  float closest = 100.0f;
  for (int i = 0; i < 60 * 10; ++i) {
    Frames(1);
    closest = std::min(closest, Planar(a->transform().position(), b->transform().position()));
  }
  EXPECT_GT(closest, 0.8f) << "the radii add up to 1";
  EXPECT_LT(Planar(a->transform().position(), {6, 0, 8}), 0.5f);
  EXPECT_LT(Planar(b->transform().position(), {-6, 0, 8}), 0.5f);
}

TEST_F(NavMeshAgentTest, DisablingLeavesTheCrowdAndKeepsThePosition) {
  NavMeshAgent* agent = Agent("Customer", {-8.0f, 0.0f, 8.0f});
  ASSERT_TRUE(agent->SetDestination({8.0f, 0.0f, 8.0f}));
  Frames(60);
  const glm::vec3 stoppedAt = agent->transform().position();
  EXPECT_GT(stoppedAt.x, -6.5f);
  agent->SetEnabled(false);
  EXPECT_TRUE(agent->agentId().IsNull());
  EXPECT_EQ(NavigationSystem::Get().crowd().AgentCount(), 0);
  EXPECT_FALSE(agent->isOnNavMesh());
  EXPECT_FALSE(agent->hasPath());
  EXPECT_EQ(agent->velocity(), glm::vec3(0.0f));
  EXPECT_FALSE(agent->SetDestination({8.0f, 0.0f, 8.0f}));
  Frames(30);
  // Compared exactly, because nothing may write to the transform while the agent is disabled.
  EXPECT_EQ(agent->transform().position(), stoppedAt);

  // Moved while disabled (sat down elsewhere), then sent on: it starts from there.
  agent->transform().SetPosition({-8.0f, 0.0f, -8.0f});
  agent->SetEnabled(true);
  ASSERT_TRUE(agent->SetDestination({-3.0f, 0.0f, -8.0f}));
  Frames(1);
  // The bound leaves room for the one frame already walked, but not for a start from the old
  // place.
  EXPECT_LT(Planar(agent->transform().position(), {-8, 0, -8}), 0.2f);
  WalkUntilStopped(*agent, 10.0f);
  EXPECT_LT(Planar(agent->transform().position(), {-3, 0, -8}), 0.1f);
}

TEST_F(NavMeshAgentTest, MovingTheTransformWarpsTheAgentAndKeepsItsDestination) {
  NavMeshAgent* agent = Agent("Customer", {-8.0f, 0.0f, 8.0f});
  ASSERT_TRUE(agent->SetDestination({-8.0f, 0.0f, -8.0f}));
  Frames(30);
  // The agent is walking when its transform is set from outside. The next frame must take this as
  // a warp and must not pull the object back to the crowd's own position.
  agent->transform().SetPosition({8.0f, 0.0f, -8.0f});
  Frames(1);
  EXPECT_LT(Planar(agent->transform().position(), {8, 0, -8}), 0.2f);
  EXPECT_TRUE(agent->hasPath() || agent->pathPending());
  WalkUntilStopped(*agent, 10.0f);
  EXPECT_LT(Planar(agent->transform().position(), {-8, 0, -8}), 0.1f);
}

TEST_F(NavMeshAgentTest, FieldsChangedAtRunTimeTakeEffect) {
  NavMeshAgent* agent = Agent("Customer", {-8.0f, 0.0f, 8.0f});
  // Reaches a changed speed within a few frames, so half a second is enough to settle at the new
  // value.
  agent->acceleration = 100.0f;
  ASSERT_TRUE(agent->SetDestination({8.0f, 0.0f, 8.0f}));
  Frames(30);
  agent->speed = 1.0f;
  Frames(30);
  EXPECT_NEAR(glm::length(agent->velocity()), 1.0f, 0.05f);
}

// A room whose surface has not been built yet.
class NavMeshAgentNoSurfaceTest : public NavSceneTest {};

TEST_F(NavMeshAgentNoSurfaceTest, DestinationSetBeforeTheSurfaceIsWalkedOnceItIsBuilt) {
  Floor("Floor", 0.0f, 0.0f, 20.0f, 20.0f);
  NavMeshAgent* agent = Agent("Customer", {-5.0f, 0.0f, 1.0f});
  // Accepted although there is no mesh: the destination is kept and reported as pending until a
  // surface can be searched.
  EXPECT_TRUE(agent->SetDestination({5.0f, 0.0f, 1.0f}));
  EXPECT_TRUE(agent->pathPending());
  EXPECT_EQ(agent->destination(), glm::vec3(5.0f, 0.0f, 1.0f));
  EXPECT_FALSE(agent->isOnNavMesh());
  Frames(30);
  EXPECT_EQ(agent->transform().position(), glm::vec3(-5.0f, 0.0f, 1.0f));
  ASSERT_TRUE(surface->BuildNavMesh());
  // No frame runs after the build, so the build itself must send the waiting agent on its way.
  EXPECT_FALSE(agent->agentId().IsNull()) << "sent as soon as the surface exists";
  WalkUntilStopped(*agent, 10.0f);
  EXPECT_LT(Planar(agent->transform().position(), {5, 0, 1}), 0.1f);
}

}  // namespace
}  // namespace eng::navtest
