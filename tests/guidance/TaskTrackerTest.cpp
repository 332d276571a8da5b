// The guide arrow and the dotted path: the path manager's target choice, the dot layout along
// the path corners, the pop-in, and the arrow's show, hide, aim and distance scaling.
#include "guidance/TaskTracker.h"

#include <glm/gtc/epsilon.hpp>

#include "GuidanceTestSupport.h"

namespace guidancetest {
namespace {

class TaskTrackerTest : public GuidanceTest {
 protected:
  // A path manager without agent holding the given corners, pointing at `target`.
  TrackerSystemManager* FixedPath(const std::vector<glm::vec3>& corners, PointerTarget* target) {
    // Without an agent the manager computes no path of its own, so the corners, the target and the
    // flag written here stay as they are while frames run. The target must still be registered by
    // the test for the arrow to show.
    TrackerSystemManager* m = MakeManager(false);
    m->path->navPath().corners = corners;
    m->path->navPath().status = eng::NavPathStatus::Complete;
    m->currentTarget = &target->gameObject();
    m->currentTargetPathState = true;
    return m;
  }
  // Dots are numbered from the target back to the avatar: index 0 lies at the end of the way.
  eng::GameObject* Dot(TaskTracker* t, int i) const { return t->pathDisplayPoints[static_cast<size_t>(i)].Get(); }
  // A dot has two scales. Its own follows the distance to the arrow; that of its first child, read
  // here, is the pop-in, which ends at 0.1.
  float Mark(TaskTracker* t, int i) const { return Dot(t, i)->transform().GetChild(0)->localScale().x; }
  int ActiveDots(TaskTracker* t) const {
    int n = 0;
    for (const auto& d : t->pathDisplayPoints) n += d->activeSelf() ? 1 : 0;
    return n;
  }
};

// The way is 5 units long, so dots 0 to 5 lie 0 to 5 units from its end. The spacing carries on
// across the corner: dot 3 uses up the 2.5 units of the last segment and 0.5 of the first, which
// puts it at z = 2.
TEST_F(TaskTrackerTest, TwoSegmentsOfTwoAndAHalfGetSixDotsEvenlySpacedAcrossTheCorner) {
  const glm::vec3 start(0.f), middle(0.f, 0.f, 2.5f), end(2.5f, 0.f, 2.5f);
  MakePlayer(start);
  PointerTarget* target = MakeTarget("Target", end);
  FixedPath({start, middle, end}, target);
  TaskTracker* arrow = MakeArrow();
  target->Activation();  // the arrow empties the set when it is created
  ASSERT_EQ(arrow->pathDisplayPoints.size(), 100u);
  Step(2);  // the way computed at the end of a frame is laid in the next one

  struct Expected {
    glm::vec3 at;
    float scale;  // planar distance to the arrow (at the start) - 2, within [0, 1]
  };
  // Dot 1 is sqrt(1.5² + 2.5²) = 2.915 from the arrow, which gives 0.915; dot 0 is 3.54 away and
  // is capped at 1; the last three are no more than 2 away and get 0.
  const Expected dots[] = {
      {{2.5f, 0.f, 2.5f}, 1.f},  {{1.5f, 0.f, 2.5f}, 0.915476f}, {{0.5f, 0.f, 2.5f}, 0.549510f},
      {{0.f, 0.f, 2.f}, 0.f},     {{0.f, 0.f, 1.f}, 0.f},         {{0.f, 0.f, 0.f}, 0.f},
  };
  ASSERT_EQ(arrow->usedDisplayPoints(), 6);
  EXPECT_EQ(ActiveDots(arrow), 6);
  for (int i = 0; i < 6; ++i) {
    const eng::Transform& dot = Dot(arrow, i)->transform();
    EXPECT_TRUE(glm::all(glm::epsilonEqual(dot.position(), dots[i].at, 1e-4f))) << "dot " << i;
    EXPECT_NEAR(dot.localScale().x, dots[i].scale, 1e-4f) << "dot " << i;
  }
}

// 150 units would take 151 dots and the pool has 100. Laying them out from the target puts dot 99
// at 150 - 99 = 51, so it is the stretch next to the avatar that stays bare.
TEST_F(TaskTrackerTest, APathLongerThanThePoolShowsItsTargetEnd) {
  MakePlayer(glm::vec3(0.f));
  PointerTarget* target = MakeTarget("Target", glm::vec3(0.f, 0.f, 150.f));
  FixedPath({glm::vec3(0.f), glm::vec3(0.f, 0.f, 150.f)}, target);
  TaskTracker* arrow = MakeArrow();
  target->Activation();  // the arrow empties the set when it is created
  Step(2);
  EXPECT_EQ(arrow->usedDisplayPoints(), 100);
  EXPECT_NEAR(Dot(arrow, 0)->transform().position().z, 150.f, 1e-3f);
  EXPECT_NEAR(Dot(arrow, 99)->transform().position().z, 51.f, 1e-3f);
}

TEST_F(TaskTrackerTest, DotsPopInFromTheAvatarOutwardAndAgainForANewTarget) {
  MakePlayer(glm::vec3(0.f));
  PointerTarget* first = MakeTarget("First", glm::vec3(0.f, 0.f, 9.f));
  // In the same place as the first target, so the way does not change with the switch and only the
  // target's identity can restart the pop-in.
  PointerTarget* second = MakeTarget("Second", glm::vec3(0.f, 0.f, 9.f));
  TrackerSystemManager* manager = FixedPath({glm::vec3(0.f), glm::vec3(0.f, 0.f, 9.f)}, first);
  TaskTracker* arrow = MakeArrow();
  first->Activation();  // the arrow empties the set when it is created
  Step(2);
  ASSERT_EQ(arrow->usedDisplayPoints(), 10);  // 0, 1, ..., 9 units from the end
  Seconds(0.1f);
  EXPECT_GT(Mark(arrow, 9), 0.f) << "the dot at the avatar starts first";
  EXPECT_EQ(Mark(arrow, 0), 0.f) << "the dot at the target waits 9 x 0.05 s";
  // The last dot to start waits 0.45 s, so one more second is enough for all ten to finish.
  Seconds(1.f);
  for (int i = 0; i < 10; ++i) EXPECT_NEAR(Mark(arrow, i), 0.1f, 1e-4f) << "dot " << i;

  Step();
  EXPECT_NEAR(Mark(arrow, 0), 0.1f, 1e-4f) << "the same target does not pop in again";
  // Swapped by hand, since a manager without an agent does not choose. The first target stays
  // registered, which keeps the arrow and its dots shown.
  manager->currentTarget = &second->gameObject();
  Step();
  EXPECT_LT(Mark(arrow, 0), 0.01f) << "a new target restarts the marks from zero";
}

TEST_F(TaskTrackerTest, TheArrowGrowsWithAnOvershootAndFacesTheWayAtOnce) {
  MakePlayer(glm::vec3(0.f));
  PointerTarget* target = MakeTarget("Target", glm::vec3(10.f, 0.f, 0.f));
  FixedPath({glm::vec3(0.f), glm::vec3(10.f, 0.f, 0.f)}, target);
  TaskTracker* arrow = MakeArrow();
  // The path and the target are already in place, but nothing is registered: the set alone decides
  // whether the arrow shows.
  Step();
  EXPECT_FALSE(arrow->activated);
  EXPECT_EQ(arrow->transform().localScale(), glm::vec3(0.f));

  target->Activation();
  Step();
  EXPECT_TRUE(arrow->activated);
  EXPECT_TRUE(glm::all(glm::epsilonEqual(arrow->transform().forward(), glm::vec3(1.f, 0.f, 0.f), 1e-4f)));
  // The peak is tracked because the overshoot has passed by the time the loop ends; the final
  // scale alone would look the same without it.
  float biggest = 0.f;
  for (int i = 0; i < 66; ++i) {
    Step();
    biggest = std::max(biggest, arrow->transform().localScale().x);
  }
  EXPECT_GT(biggest, 1.f) << "elastic overshoot";
  EXPECT_NEAR(arrow->transform().localScale().x, 1.f, 1e-3f);
}

TEST_F(TaskTrackerTest, WhenTheLastTargetLeavesTheArrowShrinksAndTheDotsHide) {
  MakePlayer(glm::vec3(0.f));
  PointerTarget* target = MakeTarget("Target", glm::vec3(0.f, 0.f, 6.f));
  FixedPath({glm::vec3(0.f), glm::vec3(0.f, 0.f, 6.f)}, target);
  TaskTracker* arrow = MakeArrow();
  target->Activation();  // the arrow empties the set when it is created
  // Lets the arrow grow fully first, so the shrinking measured below starts from its full size.
  Seconds(1.2f);
  ASSERT_GT(ActiveDots(arrow), 0);
  target->Deactivation();
  Step();
  // The dots go within one frame, while the arrow takes somewhere between a quarter and about half
  // a second to shrink to nothing.
  EXPECT_EQ(ActiveDots(arrow), 0);
  EXPECT_FALSE(arrow->activated);
  Seconds(0.25f);
  EXPECT_GT(arrow->transform().localScale().x, 0.f);
  Seconds(0.3f);
  EXPECT_EQ(arrow->transform().localScale(), glm::vec3(0.f));
}

TEST_F(TaskTrackerTest, NearTheWaysEndTheArrowShrinksWithTheDistance) {
  struct Case {
    float end;    // distance of the way's end from the avatar
    float scale;  // settled arrow scale: end / 1 - 1 within [0, 1]
  };
  // 0.8 - 1 is below zero and gives 0, 1.5 - 1 gives 0.5, and 4 - 1 = 3 is capped at 1, so one
  // case lies on each side of the range and one inside it.
  for (const Case& c : {Case{0.8f, 0.f}, Case{1.5f, 0.5f}, Case{4.f, 1.f}}) {
    MakePlayer(glm::vec3(0.f));
    PointerTarget* target = MakeTarget("Target", glm::vec3(c.end, 0.f, 0.f));
    FixedPath({glm::vec3(0.f), glm::vec3(c.end, 0.f, 0.f)}, target);
    TaskTracker* arrow = MakeArrow();
    target->Activation();
    Seconds(4.f);
    EXPECT_NEAR(arrow->transform().localScale().x, c.scale, 1e-3f) << "end at " << c.end;
    EXPECT_NEAR(arrow->dist, c.end, 1e-4f);
    // Each case builds its own avatar, manager and arrow, so those of the case before have to go
    // first.
    scene.Clear();
  }
}

TEST_F(TaskTrackerTest, TheArrowRidesOnTheAvatar) {
  Player* player = MakePlayer(glm::vec3(3.f, 0.f, 4.f));
  // Neither a path manager nor a target exists here. The arrow takes the avatar's position at
  // creation, before a frame has run, and keeps following it with nothing to point at.
  TaskTracker* arrow = MakeArrow();
  EXPECT_EQ(arrow->transform().position(), glm::vec3(3.f, 0.f, 4.f));
  player->transform().SetPosition(glm::vec3(-2.f, 0.f, 1.f));
  Step();
  EXPECT_EQ(arrow->transform().position(), glm::vec3(-2.f, 0.f, 1.f));
}

class PathChoiceTest : public TaskTrackerTest {
 protected:
  void SetUp() override {
    TaskTrackerTest::SetUp();
    MakeFloor(10.f);
    MakeWall(0.f, 2.f, 12.f, 0.5f);  // across x = -6..6 at z = 2
    // Built once the floor and the wall stand, so that the wall is cut out of the walkable area,
    // and before the manager with its agent is created.
    ASSERT_TRUE(surface->BuildNavMesh());
    manager = MakeManager(true);
  }
  eng::GameObject* Chosen(const glm::vec3& from = glm::vec3(0.f)) {
    // The choice is a side effect of asking for the path: GetClosestPath() stores the target it
    // picked, and the accessor reads it afterwards.
    manager->GetClosestPath(from);
    return manager->currentTarget.Get();
  }
  TrackerSystemManager* manager = nullptr;
};

// BehindWall is 4 away in a straight line but over 12 on foot round the wall's end at x = 6, while
// Open is 7 away with nothing between. A choice by walking distance would pick Open.
TEST_F(PathChoiceTest, TheNearestTargetOnTheFloorPlaneIsChosenWhateverThePathLength) {
  PointerTarget* behindWall = MakeTarget("BehindWall", glm::vec3(0.f, 0.f, 4.f));
  PointerTarget* open = MakeTarget("Open", glm::vec3(7.f, 0.f, 0.f));
  open->Activation();
  behindWall->Activation();
  EXPECT_EQ(Chosen(), &behindWall->gameObject());
  EXPECT_TRUE(manager->currentTargetPathState);
  const std::vector<glm::vec3>& corners = manager->GetPathCorners();
  ASSERT_GE(corners.size(), 3u) << "the path goes round the wall";
  EXPECT_GT(manager->path->length(), 8.f);
  // GetPathCorners() returns only the turning points; this call returns the same way cut into
  // points one unit apart.
  const std::vector<glm::vec3>& way = manager->GetClosestPath(glm::vec3(0.f));
  ASSERT_GE(way.size(), 2u);
  EXPECT_NEAR(glm::distance(way[0], way[1]), 1.f, 1e-3f) << "points every unit";
}

TEST_F(PathChoiceTest, HeightIsIgnoredAndTiesGoToTheFirstRegistered) {
  PointerTarget* high = MakeTarget("High", glm::vec3(-3.f, 5.f, -3.f));
  PointerTarget* east = MakeTarget("East", glm::vec3(5.f, 0.f, 0.f));
  PointerTarget* west = MakeTarget("West", glm::vec3(-5.f, 0.f, 0.f));
  east->Activation();
  west->Activation();
  EXPECT_EQ(Chosen(), &east->gameObject());
  // Empties the set so the same two targets can be registered in the opposite order, which has to
  // turn the result of the tie around.
  targets->Init();
  west->Activation();
  east->Activation();
  EXPECT_EQ(Chosen(), &west->gameObject());
  high->Activation();
  // High is sqrt(3² + 3²) = 4.24 away on the floor, less than the 5 of the other two, and wins
  // although it was registered last.
  EXPECT_EQ(Chosen(), &high->gameObject()) << "4.24 away on the floor, 6.6 in space";
}

TEST_F(PathChoiceTest, WithTheAgentDisabledThePreviousPathAndTargetStay) {
  PointerTarget* a = MakeTarget("A", glm::vec3(5.f, 0.f, 0.f));
  PointerTarget* b = MakeTarget("B", glm::vec3(-2.f, 0.f, 0.f));
  a->Activation();
  const size_t points = manager->GetClosestPath(glm::vec3(0.f)).size();
  ASSERT_GT(points, 0u);
  manager->agent->SetEnabled(false);
  // B is 2 away against A's 5, so a fresh choice would switch to it. That A and its point count
  // remain shows that the old result is kept whole, and not a new target paired with an old path.
  b->Activation();
  EXPECT_EQ(manager->GetClosestPath(glm::vec3(0.f)).size(), points);
  EXPECT_EQ(manager->currentTarget.Get(), &a->gameObject());
}

}  // namespace
}  // namespace guidancetest
